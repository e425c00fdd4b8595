"""Pixels of screenshots and pictures, read with the standard library only.

Screenshots come as X window dumps, read here; pictures are decoded by ImageMagick. Both become
raw 8-bit RGB, which this module indexes. Colour sums over rows use slicing (done in C), so even
a full-screen mean costs a few milliseconds.
"""

import functools
import struct
import subprocess

from . import config

# A pixel counts as black when no channel exceeds this (the show's background is exactly 0).
BLACK_LIMIT = 3


class Rect:
    """A half-open rectangle: x from left to right - 1, y from top to bottom - 1."""

    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @classmethod
    def sized(cls, left, top, width, height):
        return cls(left, top, left + width, top + height)

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    def contains(self, x, y, margin=0):
        return (self.left - margin <= x < self.right + margin
                and self.top - margin <= y < self.bottom + margin)

    def __eq__(self, other):
        return isinstance(other, Rect) and self.as_tuple() == other.as_tuple()

    def as_tuple(self):
        return (self.left, self.top, self.right, self.bottom)

    def __repr__(self):
        return f"Rect({self.left}, {self.top}, {self.right}, {self.bottom})"


class Image:
    """Pixels in rows. Any layout of 8-bit channels: packed RGB (pictures, crops) or the 32-bit
    pixels of an X window dump, read in place, so a screenshot costs no conversion until a
    method needs whole RGB rows (rgb, crop, save_png)."""

    def __init__(self, width, height, data, pixel_bytes=3, channels=(0, 1, 2), start=0,
                 row_bytes=None):
        self.width, self.height = width, height
        self._data, self._start = data, start
        self._pixel_bytes, self._channels = pixel_bytes, channels
        self._row_bytes = row_bytes or width * pixel_bytes
        if len(data) < start + self._row_bytes * height:
            raise ValueError(f"{len(data)} bytes for a {width}x{height} image")
        self._rgb = None

    @property
    def rgb(self):
        """The pixels as packed RGB bytes, row after row."""
        if self._rgb is None:
            if self._pixel_bytes == 3 and self._channels == (0, 1, 2) and \
                    self._row_bytes == 3 * self.width:
                self._rgb = bytes(self._data[self._start:self._start + 3 * self.width
                                             * self.height])
            else:
                rgb = bytearray(3 * self.width * self.height)
                for y in range(self.height):
                    row = self._row(y, 0, self.width)
                    for channel, offset in enumerate(self._channels):
                        rgb[3 * self.width * y + channel:3 * self.width * (y + 1):3] = \
                            row[offset::self._pixel_bytes]
                self._rgb = bytes(rgb)
        return self._rgb

    def _row(self, y, left, right):
        begin = self._start + y * self._row_bytes
        return self._data[begin + left * self._pixel_bytes:begin + right * self._pixel_bytes]

    def pixel(self, x, y):
        i = self._start + y * self._row_bytes + x * self._pixel_bytes
        return tuple(self._data[i + offset] for offset in self._channels)

    def is_black(self, x, y):
        return max(self.pixel(x, y)) <= BLACK_LIMIT

    def mean(self, rect):
        """Mean (r, g, b) over the rectangle, clipped to the image."""
        left, right = max(rect.left, 0), min(rect.right, self.width)
        top, bottom = max(rect.top, 0), min(rect.bottom, self.height)
        if left >= right or top >= bottom:
            raise ValueError(f"{rect} lies outside the image")
        sums = [0, 0, 0]
        for y in range(top, bottom):
            row = self._row(y, left, right)
            for channel, offset in enumerate(self._channels):
                sums[channel] += sum(row[offset::self._pixel_bytes])
        count = (right - left) * (bottom - top)
        return tuple(s / count for s in sums)

    def crop(self, rect):
        rows = [self.rgb[(y * self.width + rect.left) * 3:(y * self.width + rect.right) * 3]
                for y in range(rect.top, rect.bottom)]
        return Image(rect.width, rect.height, b"".join(rows))

    def count_pixels(self, rect, predicate):
        return sum(1 for y in range(rect.top, rect.bottom) for x in range(rect.left, rect.right)
                   if predicate(self.pixel(x, y)))

    def differing_pixels(self, other, tolerance=48):
        """How many pixels of two images of one size differ by more than tolerance in a channel."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError("images of different sizes")
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), 3)
                   if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
                   > tolerance)

    def save_png(self, path):
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        subprocess.run([str(config.CONVERT), "ppm:-", str(path)], input=header + self.rgb,
                       check=True)


def from_xwd(dump):
    """An Image over an X window dump (xwd) of a 24-bit TrueColor screen (24 or 32 bits per
    pixel, as the server hands the pixels out)."""
    header = struct.unpack(">25I", dump[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colours = header[14:17], header[19]
    if bits_per_pixel not in (24, 32) or any(mask.bit_length() % 8 for mask in masks):
        raise ValueError(f"screenshots of {bits_per_pixel} bits per pixel with the masks "
                         f"{masks} are not supported")
    # Each mask selects one byte of the pixel value; its place in memory follows the dump's
    # byte order (0: least significant byte first).
    pixel_bytes = bits_per_pixel // 8
    channels = tuple((mask.bit_length() - 8) // 8 if byte_order == 0
                     else pixel_bytes - 1 - (mask.bit_length() - 8) // 8 for mask in masks)
    return Image(width, height, dump, pixel_bytes=pixel_bytes, channels=channels,
                 start=header_size + 12 * colours, row_bytes=bytes_per_line)


def decode(path):
    """Any image file ImageMagick reads, as an Image."""
    size = subprocess.run([str(config.CONVERT), str(path), "-format", "%w %h", "info:"],
                          check=True, capture_output=True, text=True).stdout.split()
    rgb = subprocess.run([str(config.CONVERT), str(path), "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return Image(int(size[0]), int(size[1]), rgb)


@functools.lru_cache(maxsize=None)
def picture(name):
    """One of the program's pictures ("a" to "s", "cpl") from the repository's pictures folder."""
    path = config.PICTURES / f"{name}.jpg"
    if not path.exists():
        raise FileNotFoundError(f"{path} is missing: the expected pixels come from it")
    return decode(path)


def grid_means(image, rect, columns, rows):
    """Mean colours of a columns x rows grid of cells over rect, row by row."""
    cells = []
    for j in range(rows):
        for i in range(columns):
            cells.append(image.mean(Rect(
                rect.left + i * rect.width // columns, rect.top + j * rect.height // rows,
                rect.left + (i + 1) * rect.width // columns,
                rect.top + (j + 1) * rect.height // rows)))
    return cells


def colour_distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))
