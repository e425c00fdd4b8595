"""The picture layout rule, computed independently of the program, for expected rectangles.

Every product is formed exactly (fractions) and then rounded to the extended format (64-bit
significand, nearest, ties to even), left to right; conversions to pixels round half to even.
The constants that are not exact in base two are the extended values nearest to 1/100, 1/768
and 0.4, decoded here from their 10-byte stored forms.
"""

from fractions import Fraction

from .image import Rect


def _from_extended_bytes(data):
    significand = int.from_bytes(data[:8], "little")
    sign_exponent = int.from_bytes(data[8:10], "little")
    sign = -1 if sign_exponent & 0x8000 else 1
    exponent = (sign_exponent & 0x7FFF) - 16383 - 63
    return sign * Fraction(significand) * Fraction(2) ** exponent


C100 = _from_extended_bytes(bytes.fromhex("0ad7a3703d0ad7a3f83f"))
C768 = _from_extended_bytes(bytes.fromhex("abaaaaaaaaaaaaaaf53f"))
C04 = _from_extended_bytes(bytes.fromhex("cdccccccccccccccfd3f"))
C1024 = Fraction(1, 1024)
HALF = Fraction(1, 2)


def extended(value):
    """value rounded to the nearest number with a 64-bit significand, ties to even."""
    value = Fraction(value)
    if value == 0:
        return value
    sign, magnitude = (-1, -value) if value < 0 else (1, value)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length() - 63
    scaled = magnitude / Fraction(2) ** exponent
    while scaled >= 2 ** 64:
        exponent += 1
        scaled /= 2
    while scaled < 2 ** 63:
        exponent -= 1
        scaled *= 2
    return sign * Fraction(round(scaled)) * Fraction(2) ** exponent  # round(): half to even


def product(*factors):
    """Left-to-right product with every intermediate rounded to extended."""
    result = Fraction(factors[0])
    for factor in factors[1:]:
        result = extended(result * factor)
    return result


def picture_rect(screen_width, screen_height, scaling, picture_width=1024, picture_height=768):
    """Where the laid-out picture lies on the screen, as a half-open Rect."""
    percent = product(scaling, C100)
    scaled_width = round(product(picture_width, percent))
    width = round(product(screen_width, C1024, scaled_width))
    scaled_height = round(product(picture_height, percent))
    height = round(product(screen_height, C768, scaled_height))
    left = round(product(screen_width - width, HALF))
    top = round(product(screen_height - height, C04))
    return Rect.sized(left, top, width, height)
