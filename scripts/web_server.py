#!/usr/bin/python3
"""Serves a folder of static files on 127.0.0.1, as a web server serves Kelmora's release folder.

A file's precompressed copy beside it (NAME.br, NAME.gz) is sent in its place when the browser
accepts that encoding, with Content-Encoding set and the type of NAME; .wasm goes out as
application/wasm, which the browser's streaming compiler insists on. Single-threaded
WebAssembly needs no cross-origin isolation, so no such headers are sent. The tests and the
benchmarks serve the page through the same class on a free port of their own.

Usage: web_server.py FOLDER [PORT]   (PORT 0, the default, takes a free one)
"""

import http.server
import mimetypes
import os
import sys
import threading

# Preferred first: brotli's files are the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".ico": "image/vnd.microsoft.icon",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


def content_type(path):
    extension = os.path.splitext(path)[1].lower()
    return TYPES.get(extension) or mimetypes.guess_type(path)[0] or "application/octet-stream"


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (those not given q=0)."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, parameters = part.strip().partition(";")
        quality = parameters.strip()
        if quality.startswith("q=") and float(quality[2:] or 0) == 0:
            continue
        if name:
            accepted.add(name.strip().lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive, as a browser expects of a real server.
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if self.server.log:
            super().log_message(format, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        if not self.server.compress:
            accepted = set()
        encoding, served = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        try:
            stream = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", content_type(path))
        self.send_header("Content-Length", str(os.fstat(stream.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # A test or a benchmark measures a first visit; a cached file would hide the download.
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        return stream


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, folder, port=0, log=False, compress=True):
        """Serves FOLDER; with COMPRESS false, never a precompressed copy (a server that
        knows nothing of them)."""
        self.log = log
        self.compress = compress
        folder = os.path.abspath(folder)

        def handler(*args, **kwargs):
            return Handler(*args, directory=folder, **kwargs)

        super().__init__(("127.0.0.1", port), handler)

    def handle_error(self, request, client_address):
        # A browser that leaves the page mid-download resets the connection: not the server's
        # fault, nor worth a traceback.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)

    @property
    def address(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]

    def start(self):
        """Serves in a thread of its own; returns the server."""
        threading.Thread(target=self.serve_forever, daemon=True).start()
        return self


def main(arguments):
    if not 1 <= len(arguments) <= 2 or not os.path.isdir(arguments[0]):
        sys.exit("usage: web_server.py FOLDER [PORT]")
    server = Server(arguments[0], int(arguments[1]) if len(arguments) > 1 else 0, log=True)
    print("Kelmora is served at %s (Ctrl+C stops)" % server.address, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv[1:])
