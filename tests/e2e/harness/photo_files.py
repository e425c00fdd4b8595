"""Photo files the tests write: PNGs (read by the shared photo code) and BMPs (read through the
system's codecs), of bands of colour so that their place and turn can be seen."""

import struct
import zlib


def png(width, height, colour, right_colour=None):
    """An RGB PNG of one colour, or of two: its right half in right_colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    half = width // 2
    right = right_colour or colour
    row = b"\0" + bytes(colour) * half + bytes(right) * (width - half)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


def bmp(width, height, colour):
    """A 24-bit BMP of one colour."""
    stride = (width * 3 + 3) & ~3
    row = bytes(reversed(colour)) * width + b"\0" * (stride - width * 3)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels
