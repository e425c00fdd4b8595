#!/usr/bin/env python3
"""Reads the built Windows executables and checks what Windows reads of them before they start:
the manifest must request the execution level asInvoker (no prompt for the installed saver, no
installer detection, no file and registry virtualisation), name Windows 7 to 11 as supported (no
compatibility behaviour for older programs) and ask for UTF-8 as the process's code page (a
folder named in any script); no version text may carry a word that makes Windows take the file
for an installer. A saver's string resource 1, the name Windows' Screen Saver list shows, must be
NAME ("quorlix1" unless --name says otherwise; --name "" skips it, for a program that is no saver).

    check_executable_texts.py [--name NAME] FILE.exe [FILE.exe ...]

Prints what it read of each file; exits 1 when a check fails."""

import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

from pe_file import PeFile, check_files

RT_STRING = 6
RT_VERSION = 16
RT_MANIFEST = 24
INSTALLER_WORDS = ("install", "setup", "update", "patch")
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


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


def elements(manifest, name):
    root = ElementTree.fromstring(manifest.decode("utf-8-sig"))
    return [element for element in root.iter() if element.tag.rsplit("}", 1)[-1] == name]


def manifest_problems(path, manifest):
    problems = []
    levels = [element.get("level") for element in elements(manifest, "requestedExecutionLevel")]
    print(f"{path}: requested execution level {levels}")
    if levels != ["asInvoker"]:
        problems.append(f"the manifest requests {levels}, not exactly ['asInvoker']")

    supported = [element.get("Id", "").lower() for element in elements(manifest, "supportedOS")]
    print(f"{path}: supported OS {[SUPPORTED_OS.get(ident, ident) for ident in supported]}")
    for ident, name in SUPPORTED_OS.items():
        if ident not in supported:
            problems.append(f"the manifest does not name {name} as supported ({ident})")

    code_pages = [(element.text or "").strip() for element in elements(manifest, "activeCodePage")]
    print(f"{path}: active code page {code_pages}")
    if code_pages != ["UTF-8"]:
        problems.append(f"the manifest's active code page is {code_pages}, not ['UTF-8']")
    return problems


def string_resource(pe, number):
    """String resource `number` of the file (strings lie in blocks of 16), or None."""
    for block_number, block in pe.named_resources(RT_STRING):
        if block_number != number // 16 + 1:
            continue
        offset = 0
        for place in range(16):
            length = struct.unpack_from("<H", block, offset)[0]
            text = block[offset + 2:offset + 2 + 2 * length].decode("utf-16-le")
            if place == number % 16:
                return text
            offset += 2 + 2 * length
    return None


def check(path, name="quorlix1"):
    problems = []
    pe = PeFile(open(path, "rb").read())

    if name:
        shown = string_resource(pe, 1)
        print(f"{path}: string 1 (the name in the Screen Saver list) = {shown!r}")
        if shown != name:
            problems.append(f"string resource 1 is {shown!r}, not {name!r}")

    manifests = pe.resources(RT_MANIFEST)
    if len(manifests) != 1:
        problems.append(f"{len(manifests)} manifests instead of one")
    for manifest in manifests:
        problems += manifest_problems(path, manifest)

    strings = [pair for block in pe.resources(RT_VERSION) for pair in version_strings(block)]
    if not any(name == "FileDescription" for name, _ in strings):
        problems.append("no version texts found (no FileDescription)")
    for name, text in strings:
        print(f"{path}: {name} = {text!r}")
        words = [w for w in INSTALLER_WORDS if re.search(w, text, re.IGNORECASE)]
        if words:
            problems.append(f"version text {name} = {text!r} contains {', '.join(words)}")
    return problems


if __name__ == "__main__":
    arguments = sys.argv[1:]
    expected_name = "quorlix1"
    if arguments[:1] == ["--name"] and len(arguments) >= 2:
        expected_name = arguments[1]
        arguments = arguments[2:]
    sys.exit(check_files(arguments, lambda path: check(path, expected_name), __doc__,
                         unreadable=(KeyError, ElementTree.ParseError)))
