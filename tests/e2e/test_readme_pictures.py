"""The settings window as the README shows it (docs/pictures/settings.png): the real executable's
window under wine64, opened on a fresh prefix (so showing "10" and "100"), must look as the
committed picture does. With SAVER_WRITE_README_PICTURES=1 (tools/make-readme-pictures) the test
writes the picture instead of comparing."""

import os
import unittest

from harness import config
from harness.case import E2ETestCase
from harness.image import decode

PICTURE = config.SOURCE_DIR / "docs" / "pictures" / "settings.png"


class ReadmePicturesTest(E2ETestCase):
    def test_the_settings_window_looks_as_the_readme_shows_it(self):
        self.start_session()
        process = self.start_program("/c")
        window = self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")
        previous = None

        def settled_window():
            """The window's pixels once two screenshots in a row agree (it has painted)."""
            nonlocal previous
            crop = self.screenshot("settings").crop(window.rect)
            agreed = previous is not None and crop.rgb == previous.rgb
            previous = crop
            return crop if agreed else None
        shown = self.wait_for("the settings window to be painted", settled_window, interval=0.3)

        if os.environ.get("SAVER_WRITE_README_PICTURES") == "1":
            PICTURE.parent.mkdir(parents=True, exist_ok=True)
            shown.save_png(PICTURE)
        else:
            self.assertTrue(PICTURE.is_file(), f"{PICTURE} is missing: run tools/make-readme-pictures")
            committed = decode(PICTURE)
            self.assertEqual((shown.width, shown.height), (committed.width, committed.height),
                             f"the window's size differs from {PICTURE}")
            self.assertEqual(shown.differing_pixels(committed, tolerance=16), 0,
                             f"the window no longer looks as {PICTURE}: run "
                             "tools/make-readme-pictures")
        self.click_button(window)
        self.assert_exits_with(process, 0)


if __name__ == "__main__":
    unittest.main()
