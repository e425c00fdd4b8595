"""Two ways of enlarging a picture, computed here independently of the program, sampled at
chosen screen pixels: bilinear (each pixel's centre mapped into the picture and mixed from the
four nearest pixel centres, the edge repeated beyond the outer centres) and nearest pixel (the
picture pixel under the centre). A screenshot is compared with both where they differ clearly,
which tells a filtered enlargement from a copied one."""

# Where the two enlargements differ by at least this much in a channel, the screen shows which
# one was drawn (elsewhere the picture is too smooth to tell).
TELLING_DIFFERENCE = 8


def _bilinear_taps(destination, source):
    """For each destination index: the two source indices and the second one's weight."""
    taps = []
    for i in range(destination):
        u = (i + 0.5) * source / destination - 0.5
        if u <= 0:
            taps.append((0, 0, 0.0))
        elif u >= source - 1:
            taps.append((source - 1, source - 1, 0.0))
        else:
            k = int(u)
            taps.append((k, k + 1, u - k))
    return taps


def nearest_indices(destination, source):
    """For each destination index: the source index under its centre."""
    return [min(int((i + 0.5) * source / destination), source - 1) for i in range(destination)]


def compare_enlargements(shot, rect, image, step_x=2, step_y=3):
    """Compares the screen inside rect with image enlarged to rect both ways, at every step_x-th
    column of every step_y-th row. Returns (telling pixels, mean channel difference from the
    bilinear enlargement, mean channel difference from the nearest-pixel one), the means taken
    over the telling pixels."""
    across = _bilinear_taps(rect.width, image.width)
    down = _bilinear_taps(rect.height, image.height)
    nearest_x = nearest_indices(rect.width, image.width)
    nearest_y = nearest_indices(rect.height, image.height)
    rgb, row_bytes = image.rgb, 3 * image.width
    count = to_bilinear = to_nearest = 0
    for y in range(0, rect.height, step_y):
        top, bottom, fy = down[y]
        for x in range(0, rect.width, step_x):
            left, right, fx = across[x]
            a = 3 * left + top * row_bytes
            b = 3 * right + top * row_bytes
            c = 3 * left + bottom * row_bytes
            d = 3 * right + bottom * row_bytes
            n = 3 * nearest_x[x] + nearest_y[y] * row_bytes
            bilinear = [(rgb[a + k] * (1 - fx) + rgb[b + k] * fx) * (1 - fy)
                        + (rgb[c + k] * (1 - fx) + rgb[d + k] * fx) * fy for k in range(3)]
            nearest = rgb[n:n + 3]
            if max(abs(p - q) for p, q in zip(bilinear, nearest)) < TELLING_DIFFERENCE:
                continue
            seen = shot.pixel(rect.left + x, rect.top + y)
            count += 1
            to_bilinear += sum(abs(s - p) for s, p in zip(seen, bilinear)) / 3
            to_nearest += sum(abs(s - p) for s, p in zip(seen, nearest)) / 3
    if not count:
        return 0, 0.0, 0.0
    return count, to_bilinear / count, to_nearest / count
