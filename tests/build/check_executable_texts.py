#!/usr/bin/env python3
"""Reads the built Windows executables and checks what Windows reads of them before they start:
the manifest must request the execution level asInvoker (no prompt for the installed saver, no
installer detection, no file and registry virtualisation), and no version text may carry a word
that makes Windows take the file for an installer.

    check_executable_texts.py FILE.exe [FILE.exe ...]

Prints what it read of each file; exits 1 when a check fails."""

import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION = 16
RT_MANIFEST = 24
INSTALLER_WORDS = ("install", "setup", "update", "patch")


class PeFile:
    """The resource section of a PE file (32- or 64-bit)."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable (no MZ header)")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}[magic]
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8xIIII", data,
                                                                         table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    def resources(self, resource_type):
        """The data of every resource of the type (all names and languages)."""
        base = self.offset(self.resource_rva)
        found = []

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)

        def collect(directory):
            for _, target in entries(directory):
                if target & 0x80000000:
                    collect(target & 0x7FFFFFFF)
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(rva)
                    found.append(self.data[start:start + size])

        for ident, target in entries(0):
            if ident == resource_type and target & 0x80000000:
                collect(target & 0x7FFFFFFF)
        return found


def version_strings(block):
    """The (name, text) pairs of a VS_VERSIONINFO resource's string tables."""
    pairs = []

    def walk(offset, end, depth):
        while offset + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, offset)
            if length == 0:
                break
            key_end = offset + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[offset + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if depth == 3 and kind == 1:  # VS_VERSIONINFO > StringFileInfo > table > String
                text = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                pairs.append((key, text))
                children = value + 2 * value_length
            else:
                children = value + (value_length if kind == 0 else 2 * value_length)
            walk((children + 3) & ~3, offset + length, depth + 1)
            offset = (offset + length + 3) & ~3

    walk(0, len(block), 0)
    return pairs


def requested_levels(manifest):
    root = ElementTree.fromstring(manifest.decode("utf-8-sig"))
    return [element.get("level") for element in root.iter()
            if element.tag.rsplit("}", 1)[-1] == "requestedExecutionLevel"]


def check(path):
    problems = []
    pe = PeFile(open(path, "rb").read())

    manifests = pe.resources(RT_MANIFEST)
    if len(manifests) != 1:
        problems.append(f"{len(manifests)} manifests instead of one")
    for manifest in manifests:
        levels = requested_levels(manifest)
        print(f"{path}: requested execution level {levels}")
        if levels != ["asInvoker"]:
            problems.append(f"the manifest requests {levels}, not exactly ['asInvoker']")

    strings = [pair for block in pe.resources(RT_VERSION) for pair in version_strings(block)]
    if not any(name == "FileDescription" for name, _ in strings):
        problems.append("no version texts found (no FileDescription)")
    for name, text in strings:
        print(f"{path}: {name} = {text!r}")
        words = [w for w in INSTALLER_WORDS if re.search(w, text, re.IGNORECASE)]
        if words:
            problems.append(f"version text {name} = {text!r} contains {', '.join(words)}")
    return problems


def main(paths):
    if not paths:
        print(__doc__)
        return 2
    failed = False
    for path in paths:
        try:
            problems = check(path)
        except (OSError, ValueError, KeyError, struct.error, ElementTree.ParseError) as error:
            problems = [f"cannot be read: {error}"]
        for problem in problems:
            print(f"FAIL {path}: {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
