"""The show's start: "/s" covers the screen with a black window, hides the pointer and shows
picture "a" where the layout rule puts it for the screen's size and the stored scale; a key ends
the process with exit code 0."""

import unittest

from harness.case import SETTINGS_KEY, E2ETestCase
from harness.layout import picture_rect

# (screen width, height, stored settings or None for no key, first parameter, scale in effect)
CASES = [
    (1024, 768, None, "/s", 100),  # the defaults: the picture fills the screen exactly
    (1280, 1024, {"delay": 60, "scaling": 50}, "/s", 50),  # 640 x 512 at (320, 205)
    (800, 600, {"delay": 60, "scaling": 75}, "/S", 75),  # 600 x 450 at (100, 60)
    # 512.5 rows in exact arithmetic; the extended-precision 1/768 lifts it to 513.
    (1280, 800, {"delay": 60, "scaling": 64}, "/s", 64),
]


class ShowStartTest(E2ETestCase):
    def test_first_picture_where_the_layout_puts_it(self):
        for width, height, settings, parameter, scaling in CASES:
            rect = picture_rect(width, height, scaling)
            with self.subTest(screen=f"{width}x{height}", settings=settings, rect=rect):
                self.start_session(width, height)
                if settings:
                    self.store_settings(**settings)
                process = self.start_program(parameter)
                self.wait_for_show_window()
                # Without stored settings the first transition comes 10 s after the start;
                # a machine too slow to show the first picture by then fails here.
                self.wait_for_picture("a", scaling)
                self.wait_for_hidden_pointer()
                self.assertTrue(process.running(), "the show ended without input")
                self.x.key("a")
                self.assert_exits_with(process, 0)
                if settings is None:
                    self.assertIsNone(self.wine.reg_values(SETTINGS_KEY),
                                      "the show created the settings key")
            self.doCleanups()


if __name__ == "__main__":
    unittest.main()
