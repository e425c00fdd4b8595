"""The show's picture is enlarged with a filter: at 1920x1080 the first picture on the screen is
the bilinear enlargement of picture "a" (up to the rounding of the program's fixed-point
weights), and clearly not its nearest-pixel enlargement, where the two differ."""

import unittest

from harness.case import E2ETestCase
from harness.image import Image, picture
from harness.layout import picture_rect
from harness.scaling import compare_enlargements, nearest_indices

# Mean channel difference from the bilinear enlargement over the telling pixels: the program's
# weights are rounded to 1/256 and its JPEG decoder may differ from ImageMagick's by a level.
BILINEAR_MEAN_LIMIT = 3.0
# The nearest-pixel enlargement must lie at least this many times farther from the screen.
NEAREST_FACTOR = 3.0
# The comparison needs enough pixels where the two enlargements differ.
FEWEST_TELLING = 300


def nearest_enlargement(image, width, height):
    """The picture enlarged by copying the pixel under each centre: what a screen drawn that
    way would show."""
    xs, ys = nearest_indices(width, image.width), nearest_indices(height, image.height)
    rgb, rows = image.rgb, []
    for y in ys:
        row = rgb[3 * y * image.width:3 * (y + 1) * image.width]
        rows.append(b"".join(row[3 * x:3 * x + 3] for x in xs))
    return Image(width, height, b"".join(rows))


class ShowFilterTest(E2ETestCase):
    def assert_bilinear(self, shot, rect, image, what):
        telling, to_bilinear, to_nearest = compare_enlargements(shot, rect, image)
        self.assertGreaterEqual(telling, FEWEST_TELLING, "too few pixels tell the two apart")
        self.assertLessEqual(to_bilinear, BILINEAR_MEAN_LIMIT,
                             f"{what} is not the bilinear enlargement (mean difference "
                             f"{to_bilinear:.2f}; from nearest pixel {to_nearest:.2f})")
        self.assertGreaterEqual(to_nearest, NEAREST_FACTOR * to_bilinear,
                                f"{what} is as near to nearest-pixel copying ({to_nearest:.2f}) "
                                f"as to the bilinear enlargement ({to_bilinear:.2f})")

    def test_first_picture_is_the_bilinear_enlargement(self):
        width, height = 1920, 1080
        rect = picture_rect(width, height, 100)
        image = picture("a")
        # The comparison itself: a nearest-pixel screen fails it.
        copied = nearest_enlargement(image, rect.width, rect.height)
        with self.assertRaises(AssertionError):
            self.assert_bilinear(copied, rect, image, "the nearest-pixel enlargement")

        self.start_session(width, height)
        self.store_settings(delay=60, scaling=100)
        process = self.start_program("/s")
        self.wait_for_show_window()
        shot = self.wait_for_picture("a", 100)
        self.assert_bilinear(shot, rect, image, "the screen")
        self.x.key("a")
        self.assert_exits_with(process, 0)


if __name__ == "__main__":
    unittest.main()
