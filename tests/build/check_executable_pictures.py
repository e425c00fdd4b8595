#!/usr/bin/env python3
"""Reads the pictures and the icon out of built executables and compares them with the files
they were made from: each JPEG resource "A" to "S" and "CPL" is the picture file of that name
byte for byte, nothing else is of that type, and the one icon group holds the icon file's
images, in its order, sizes 16 to 256, each image the same bytes as in the file.

    check_executable_pictures.py PICTURE_FOLDER FILE.exe [FILE.exe ...]

PICTURE_FOLDER holds a.jpg to s.jpg, cpl.jpg and icon.ico (pictures/ for the built-in set).
Prints what it read of each file; exits 1 when a check fails."""

import struct
import sys
from pathlib import Path

from pe_file import PeFile, check_files

RT_ICON = 3
RT_GROUP_ICON = 14
PICTURE_NAMES = [chr(c) for c in range(ord("a"), ord("s") + 1)] + ["cpl"]


def icon_file_images(data):
    """(width, bits per pixel, image bytes) of each image of an .ico file."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    images = []
    for i in range(count):
        width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.append((width or 256, bits, data[offset:offset + size]))
    return images


def group_images(group):
    """(width, bits per pixel, icon resource number) of each image an icon group names."""
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    if kind != 1:
        raise ValueError("the icon group is not of icons")
    images = []
    for i in range(count):
        width, _, _, _, _, bits, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        images.append((width or 256, bits, number))
    return images


def check(path, folder):
    pe = PeFile(Path(path).read_bytes())
    problems = []
    jpegs = {str(name).lower(): data for name, data in pe.named_resources("JPEG")}
    for name in PICTURE_NAMES:
        expected = (Path(folder) / f"{name}.jpg").read_bytes()
        if name not in jpegs:
            problems.append(f"no JPEG resource {name.upper()}")
        elif jpegs[name] != expected:
            problems.append(f"JPEG resource {name.upper()} ({len(jpegs[name])} bytes) is not "
                            f"{folder}/{name}.jpg ({len(expected)} bytes)")
    extra = sorted(set(jpegs) - set(PICTURE_NAMES))
    if extra:
        problems.append(f"JPEG resources beyond the picture set: {extra}")
    print(f"{path}: {len(jpegs)} JPEG resources")

    groups = pe.named_resources(RT_GROUP_ICON)
    icons = dict(pe.named_resources(RT_ICON))
    if len(groups) != 1:
        return problems + [f"{len(groups)} icon groups, not one"]
    named = group_images(groups[0][1])
    expected = icon_file_images((Path(folder) / "icon.ico").read_bytes())
    print(f"{path}: icon {groups[0][0]}, sizes {[width for width, _, _ in named]}")
    sizes = [width for width, _, _ in named]
    if min(sizes) != 16 or max(sizes) != 256:
        problems.append(f"icon sizes {sizes} do not run from 16 to 256")
    if [(w, b) for w, b, _ in named] != [(w, b) for w, b, _ in expected]:
        problems.append(f"the icon group names {[(w, b) for w, b, _ in named]}, the icon file "
                        f"holds {[(w, b) for w, b, _ in expected]}")
    for (width, _, number), (_, _, image) in zip(named, expected):
        if icons.get(number) != image:
            problems.append(f"icon image {number} ({width} pixels) is not the icon file's")
    return problems


if __name__ == "__main__":
    arguments = sys.argv[1:]
    folder = arguments[0] if arguments else None
    sys.exit(check_files(arguments[1:], lambda path: check(path, folder), __doc__))
