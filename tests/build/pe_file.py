"""A reader of what the build checks look at in a PE file (32- or 64-bit): the file header, the
optional header's flags, the sections, the imported DLLs and the resources with their names."""

import struct
import sys

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA = 0x0020
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040
IMAGE_DLLCHARACTERISTICS_NX_COMPAT = 0x0100

DIRECTORY_IMPORT = 1
DIRECTORY_RESOURCE = 2
DIRECTORY_BASERELOC = 5


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable (no MZ header)")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, self.timestamp, optional_size,
         self.characteristics) = struct.unpack_from("<HHI8xHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic not in (0x10B, 0x20B):
            raise ValueError(f"unknown optional header magic {magic:#x}")
        self.is_64_bit = magic == 0x20B
        self.file_alignment = struct.unpack_from("<I", data, optional + 36)[0]
        self.checksum = struct.unpack_from("<I", data, optional + 64)[0]
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        directories = optional + (112 if self.is_64_bit else 96)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), rva,
                                  max(virtual_size, raw_size), raw_offset))

    def directory(self, index):
        """(address, size) of a data directory; (0, 0) when the file has none."""
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    def text_at(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("latin-1")

    def imported_dlls(self):
        """The names of the DLLs the loader must load before the program's first line."""
        rva, _ = self.directory(DIRECTORY_IMPORT)
        names = []
        if rva == 0:
            return names
        entry = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, entry)
            if lookup == 0 and name == 0 and thunks == 0:
                return names
            names.append(self.text_at(name))
            entry += 20

    def resources(self, resource_type):
        """The data of every resource of the type (all names and languages)."""
        return [data for _, data in self.named_resources(resource_type)]

    def named_resources(self, resource_type):
        """(name, data) of every resource of the type (a number, or a text such as "JPEG"), in
        the file's order: the name is a number or, for a resource named by text, the text (all
        languages)."""
        base = self.offset(self.directory(DIRECTORY_RESOURCE)[0])
        found = []

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)

        def name_of(ident):
            if not ident & 0x80000000:
                return ident
            start = base + (ident & 0x7FFFFFFF)
            length = struct.unpack_from("<H", self.data, start)[0]
            return self.data[start + 2:start + 2 + 2 * length].decode("utf-16-le")

        def collect(name, directory):
            for _, target in entries(directory):
                if target & 0x80000000:
                    collect(name, target & 0x7FFFFFFF)
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(rva)
                    found.append((name, self.data[start:start + size]))

        for ident, target in entries(0):
            if name_of(ident) == resource_type and target & 0x80000000:
                for name, named_target in entries(target & 0x7FFFFFFF):
                    if named_target & 0x80000000:
                        collect(name_of(name), named_target & 0x7FFFFFFF)
        return found


def check_files(paths, check, usage, unreadable=()):
    """Runs check(path) -> [problem, ...] on each file and prints a FAIL line per problem (a file
    that raises one of the unreadable errors, or a malformed PE, counts as a problem). The exit
    status: 2 without files (after printing usage), 1 when a check failed, else 0."""
    if not paths:
        print(usage)
        return 2
    failed = False
    for path in paths:
        try:
            problems = check(path)
        except (OSError, ValueError, IndexError, struct.error, *unreadable) as error:
            problems = [f"cannot be read: {error}"]
        for problem in problems:
            print(f"FAIL {path}: {problem}")
        sys.stdout.flush()
        failed = failed or bool(problems)
    return 1 if failed else 0
