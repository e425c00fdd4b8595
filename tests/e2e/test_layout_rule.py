"""The harness's own layout rule, from which the expected picture rectangles come, against the
worked examples of the layout (ties included). Needs neither Wine nor a display."""

import unittest

from harness.layout import picture_rect

# (screen width, height, scale, expected left, top, width, height)
EXAMPLES = [
    (1024, 768, 100, 0, 0, 1024, 768),
    (1024, 768, 50, 256, 154, 512, 384),
    (1280, 1024, 100, 0, 0, 1280, 1024),
    (1280, 1024, 50, 320, 205, 640, 512),
    (1024, 768, 55, 230, 138, 563, 422),  # left 230.5 goes to the even neighbour
    (1366, 768, 75, 171, 77, 1024, 576),  # width 1024.5 goes to the even neighbour
    (1280, 800, 64, 230, 115, 819, 513),  # height exactly 512.5, computed just above
    (1024, 768, 150, -256, -154, 1536, 1152),  # larger than the screen
]


class LayoutRuleTest(unittest.TestCase):
    def test_worked_examples(self):
        for width, height, scaling, *expected in EXAMPLES:
            with self.subTest(screen=f"{width}x{height}", scaling=scaling):
                rect = picture_rect(width, height, scaling)
                self.assertEqual([rect.left, rect.top, rect.width, rect.height], expected)


if __name__ == "__main__":
    unittest.main()
