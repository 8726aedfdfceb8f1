#!/usr/bin/python3
"""The serve command's server: which file goes out for which Accept-Encoding, with which
Content-Type and Content-Encoding, on a folder laid out as the release's is."""

import http.client
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

import web_server  # noqa: E402

# Each file's bytes name it, so a body tells which file was sent.
FILES = ("index.html", "index.html.br", "index.html.gz", "kelmora.wasm", "kelmora.wasm.br",
         "kelmora.wasm.gz", "kelmora.js", "kelmora.js.gz", "qtloader.js")


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for name in FILES:
            with open(os.path.join(cls.folder.name, name), "w") as stream:
                stream.write(name)
        cls.server = web_server.Server(cls.folder.name).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.folder.cleanup()

    def get(self, path, accept_encoding=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1],
                                                timeout=30)
        headers = {"Accept-Encoding": accept_encoding} if accept_encoding is not None else {}
        connection.request("GET", path, headers=headers)
        response = connection.getresponse()
        body = response.read().decode()
        connection.close()
        return response, body

    def test_the_precompressed_file_the_browser_accepts(self):
        cases = [
            # path, Accept-Encoding, file sent, Content-Encoding
            ("/kelmora.wasm", "gzip, deflate, br, zstd", "kelmora.wasm.br", "br"),
            ("/kelmora.wasm", "gzip, deflate", "kelmora.wasm.gz", "gzip"),
            ("/kelmora.wasm", "br;q=0, gzip", "kelmora.wasm.gz", "gzip"),
            ("/kelmora.wasm", "identity", "kelmora.wasm", None),
            ("/kelmora.wasm", None, "kelmora.wasm", None),
            ("/kelmora.wasm", "", "kelmora.wasm", None),
            # No .br beside it: the next accepted one.
            ("/kelmora.js", "br, gzip", "kelmora.js.gz", "gzip"),
            ("/kelmora.js", "br", "kelmora.js", None),
            ("/qtloader.js", "br, gzip", "qtloader.js", None),
            ("/", "br", "index.html.br", "br"),
            ("/index.html?restart=1", "gzip", "index.html.gz", "gzip"),
        ]
        for path, accepted, sent, encoding in cases:
            with self.subTest(path=path, accepted=accepted):
                response, body = self.get(path, accepted)
                self.assertEqual(response.status, 200)
                self.assertEqual(body, sent)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(response.getheader("Content-Length"), str(len(sent)))
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_the_type_of_the_file_asked_for(self):
        # Streaming compilation refuses a .wasm of any other type.
        for path, content_type in (("/kelmora.wasm", "application/wasm"),
                                   ("/kelmora.js", "text/javascript"),
                                   ("/", "text/html; charset=utf-8")):
            for accepted in ("br, gzip", None):
                with self.subTest(path=path, accepted=accepted):
                    response, _ = self.get(path, accepted)
                    self.assertEqual(response.getheader("Content-Type"), content_type)

    def test_what_is_not_there(self):
        for path in ("/missing.wasm", "/../" + os.path.basename(self.folder.name) + "/x"):
            with self.subTest(path=path):
                response, _ = self.get(path, "br, gzip")
                self.assertEqual(response.status, 404)


if __name__ == "__main__":
    unittest.main()
