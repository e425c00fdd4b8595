"""Pixels of screenshots and pictures, read with the standard library only.

ImageMagick converts every image to raw 8-bit RGB; this module indexes those bytes. Colour sums
over rows use slicing (done in C), so even a full-screen mean costs a few milliseconds.
"""

import functools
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
    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{len(rgb)} bytes for a {width}x{height} RGB image")
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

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
            row = self.rgb[(y * self.width + left) * 3:(y * self.width + right) * 3]
            for channel in range(3):
                sums[channel] += sum(row[channel::3])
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
        """How many pixels of two equally sized images differ by more than tolerance in a channel."""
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
