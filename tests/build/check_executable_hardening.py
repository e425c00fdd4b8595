#!/usr/bin/env python3
"""Reads the built Windows executables and checks how the loader treats them:

- every imported DLL is a Known DLL, which Windows maps from its own section of the system folder
  and never looks for beside the program (an executable started from a download folder would
  otherwise load a DLL that somebody left there, before its first line runs);
- address space layout randomisation (dynamic base, and high-entropy addresses on 64-bit), the
  relocations that it needs, and data execution prevention (NX);
- every section's data where the format allows it, at a multiple of the file alignment (a saver
  made from photos has its resources rewritten and what follows them moved);
- no link time in the header, and none of the build's folders anywhere in the file, so that the
  same source gives the same bytes wherever and whenever it is built.

    check_executable_hardening.py [--build-folder PATH ...] FILE.exe [FILE.exe ...]

Prints what it read of each file; exits 1 when a check fails."""

import sys

import pe_file
from pe_file import PeFile, check_files

# The Known DLLs of Windows 10 and 11 (HKLM\SYSTEM\CurrentControlSet\Control\Session
# Manager\KnownDLLs) that a program of ours may import, and ntdll, which every process has loaded
# before its imports. Others that programs often import are not among them: comctl32, uxtheme,
# version, winmm, msimg32, dwmapi, crypt32, bcrypt, ucrtbase.
KNOWN_DLLS = {
    "advapi32.dll", "combase.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll", "imagehlp.dll",
    "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll",
    "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
    "ntdll.dll",
}


def is_known(dll):
    name = dll.lower()
    # API sets are resolved by the loader through its schema, never searched for in folders.
    return name in KNOWN_DLLS or name.startswith("api-ms-win-")


def check(path, build_folders):
    problems = []
    data = open(path, "rb").read()
    pe = PeFile(data)
    bits = 64 if pe.is_64_bit else 32

    imports = pe.imported_dlls()
    print(f"{path}: {bits}-bit, imports {', '.join(imports)}")
    if not imports:
        problems.append("no imports found")
    foreign = [dll for dll in imports if not is_known(dll)]
    if foreign:
        problems.append(f"imports DLLs that are not Known DLLs: {', '.join(foreign)} "
                        "(load them at run time from the system folder instead)")

    flags = pe.dll_characteristics
    wanted = {"dynamic base": pe_file.IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE,
              "NX compatible": pe_file.IMAGE_DLLCHARACTERISTICS_NX_COMPAT}
    if pe.is_64_bit:
        wanted["high-entropy addresses"] = pe_file.IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA
    print(f"{path}: DLL characteristics {flags:#06x}, characteristics {pe.characteristics:#06x}")
    for name, bit in wanted.items():
        if not flags & bit:
            problems.append(f"not {name}")
    relocations = pe.directory(pe_file.DIRECTORY_BASERELOC)
    if pe.characteristics & pe_file.IMAGE_FILE_RELOCS_STRIPPED or relocations[1] == 0:
        problems.append("relocations stripped: the loader cannot move the image")

    for name, _, _, raw_offset in pe.sections:
        if raw_offset % pe.file_alignment != 0:
            problems.append(f"section {name} lies at {raw_offset:#x} in the file, off the file "
                            f"alignment {pe.file_alignment:#x}")

    print(f"{path}: header time stamp {pe.timestamp}")
    if pe.timestamp != 0:
        problems.append(f"the header carries a link time ({pe.timestamp}), not 0")
    for folder in build_folders:
        for form in {folder, folder.replace("/", "\\")}:
            if form.encode() in data:
                problems.append(f"the file contains the build folder {form!r}")
    return problems


def main(arguments):
    build_folders = []
    paths = []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--build-folder" and arguments:
            build_folders.append(arguments.pop(0).rstrip("/"))
        else:
            paths.append(argument)
    return check_files(paths, lambda path: check(path, build_folders), __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
