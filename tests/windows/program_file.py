#!/usr/bin/env python3
"""Checks the Windows program file as Windows reads it before any of its code runs: a program of
the GUI subsystem, so that no console window comes with it; its application manifest (Windows 10
and 11, per-monitor DPI awareness v2 with the per-monitor fallback, Common Controls 6, the UTF-8
code page, long paths, no elevation); its version resource in English and in Chinese, each table
naming the publisher and the copyright.

Usage: program_file.py KELMORA.EXE VERSION PUBLISHER
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

GUI_SUBSYSTEM = 2
RT_VERSION = 16
RT_MANIFEST = 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
TABLES = ("040904B0", "080404B0")  # English and Chinese, both UTF-16 (code page 1200)


class Fault(Exception):
    pass


class PortableExecutable:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise Fault("not a program file: no MZ header")
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise Fault("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise Fault("not a 64-bit (PE32+) program")
        (self.subsystem,) = struct.unpack_from("<H", data, optional + 68)
        # The data directories follow the 112 bytes of PE32+ fields; the third is the resources'.
        self.resources_rva, _ = struct.unpack_from("<II", data, optional + 112 + 2 * 8)
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, table + 40 * n)
                         for n in range(sections)]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise Fault(f"address {rva:#x} lies in no section")

    def resources(self):
        """{(type, name, language): bytes} for every resource with a numeric type."""
        if not self.resources_rva:
            return {}
        base = self.offset(self.resources_rva)
        found = {}

        def walk(directory, path):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for n in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * n)
                key = ("name", key) if key & 0x80000000 else key
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + (key,))
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(rva)
                    found[path + (key,)] = self.data[start:start + size]

        walk(0, ())
        return found


def version_nodes(data, start=0, end=None):
    """The children of a VS_VERSIONINFO node: (key, value, children) each."""
    end = len(data) if end is None else end
    nodes = []
    while start + 6 <= end:
        length, value_length, text = struct.unpack_from("<HHH", data, start)
        if length == 0:
            break
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if text else value_length
        value = data[value_start:value_start + value_size]
        if text:
            value = value.decode("utf-16-le").rstrip("\0")
        children_start = (value_start + value_size + 3) & ~3
        nodes.append((key, value, version_nodes(data, children_start, start + length)))
        start = (start + length + 3) & ~3
    return nodes


def check_manifest(text, faults):
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        faults.append(f"the manifest is not well-formed XML: {error}")
        return

    def values(tag):
        return [element.text.strip() if element.text else ""
                for element in root.iter() if element.tag.split("}")[-1] == tag]

    def attributes(tag, attribute):
        return [element.get(attribute) for element in root.iter()
                if element.tag.split("}")[-1] == tag]

    expected = {
        "supportedOS": (WINDOWS_10 in [i.lower() for i in attributes("supportedOS", "Id")],
                        f"no supportedOS {WINDOWS_10} (Windows 10 and 11)"),
        "dpiAwareness": (values("dpiAwareness") == ["PerMonitorV2,PerMonitor"],
                         f"dpiAwareness {values('dpiAwareness')}, not PerMonitorV2,PerMonitor"),
        "dpiAware": (values("dpiAware") == ["true/pm"],
                     f"dpiAware {values('dpiAware')}, not true/pm"),
        "activeCodePage": (values("activeCodePage") == ["UTF-8"],
                           f"activeCodePage {values('activeCodePage')}, not UTF-8"),
        "longPathAware": (values("longPathAware") == ["true"],
                          f"longPathAware {values('longPathAware')}, not true"),
        "requestedExecutionLevel": (attributes("requestedExecutionLevel", "level") == ["asInvoker"],
                                    "the execution level asked for is not asInvoker"),
    }
    controls = [element for element in root.iter()
                if element.tag.split("}")[-1] == "assemblyIdentity"
                and element.get("name") == "Microsoft.Windows.Common-Controls"]
    expected["Common Controls"] = (
        [element.get("version") for element in controls] == ["6.0.0.0"],
        "no dependency on Microsoft.Windows.Common-Controls 6.0.0.0")
    faults.extend(message for good, message in expected.values() if not good)


def check_version(data, version, publisher, faults):
    nodes = version_nodes(data)
    info = nodes[0] if len(nodes) == 1 else ("", b"", [])
    if info[0] != "VS_VERSION_INFO":
        faults.append("the version resource is no VS_VERSION_INFO")
        return
    children = {key: nodes for key, _, nodes in info[2]}
    tables = {key: {name: value for name, value, _ in strings}
              for key, _, strings in children.get("StringFileInfo", [])}
    for table in TABLES:
        strings = tables.get(table)
        if strings is None:
            faults.append(f"no string table {table}")
            continue
        for name, want in (("CompanyName", publisher), ("ProductVersion", version),
                           ("FileVersion", version), ("OriginalFilename", "kelmora.exe")):
            if strings.get(name) != want:
                faults.append(f"{table} {name} is {strings.get(name)!r}, not {want!r}")
        copyright_text = strings.get("LegalCopyright", "")
        if publisher not in copyright_text:
            faults.append(f"{table} LegalCopyright {copyright_text!r} names not {publisher!r}")
        if not strings.get("FileDescription"):
            faults.append(f"{table} has no FileDescription")
    translations = [value for key, value, _ in children.get("VarFileInfo", [])
                    if key == "Translation"]
    pairs = [struct.unpack_from("<HH", value, n) for value in translations
             for n in range(0, len(value) - 3, 4)]
    for language, code_page in ((0x409, 1200), (0x804, 1200)):
        if (language, code_page) not in pairs:
            faults.append(f"VarFileInfo names no translation {language:#x}, {code_page}")


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path, version, publisher = sys.argv[1:]
    with open(path, "rb") as program:
        exe = PortableExecutable(program.read())
    faults = []
    if exe.subsystem != GUI_SUBSYSTEM:
        faults.append(f"subsystem {exe.subsystem}, not {GUI_SUBSYSTEM} (Windows GUI)")
    resources = exe.resources()
    manifests = [data for (kind, *_), data in resources.items() if kind == RT_MANIFEST]
    # The loader reads the manifest of ID 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) for a program.
    if not [data for (kind, name, *_), data in resources.items()
            if kind == RT_MANIFEST and name == 1]:
        faults.append("no application manifest (RT_MANIFEST 1)")
    for data in manifests:
        check_manifest(data, faults)
    versions = [data for (kind, *_), data in resources.items() if kind == RT_VERSION]
    if len(versions) != 1:
        faults.append(f"{len(versions)} version resources, not one")
    for data in versions:
        check_version(data, version, publisher, faults)
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"{path}: GUI subsystem; manifest and version resource ({', '.join(TABLES)}) as expected")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Fault, struct.error) as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        sys.exit(1)
