"""The windows as the README shows them: the settings window (docs/pictures/settings.png), opened
on a fresh prefix (so showing "10" and "100"), and the maker's window with three photos in it
(docs/pictures/maker.png), each the real executable's window under wine64, must look as the
committed picture does. With SAVER_WRITE_README_PICTURES=1 (tools/make-readme-pictures) the tests
write the pictures instead of comparing."""

import os
import unittest

from harness import config
from harness.case import E2ETestCase
from harness.image import decode
from harness.photo_files import bmp, png

PICTURES = config.SOURCE_DIR / "docs" / "pictures"
MAKER = r"C:\maker\MakeSaver.exe"
# The maker beside the executable under test, as the win64 tree builds it.
MAKER_EXE = config.EXE.parent / "MakeSaver.exe"


class ReadmePicturesTest(E2ETestCase):
    def settled(self, window, label):
        """The window's pixels once two screenshots in a row agree (it has painted)."""
        previous = None

        def probe():
            nonlocal previous
            crop = self.screenshot(label).crop(window.rect)
            agreed = previous is not None and crop.rgb == previous.rgb
            previous = crop
            return crop if agreed else None
        return self.wait_for(f"the {label} window to be painted", probe, interval=0.3)

    def check_or_write(self, shown, picture):
        if os.environ.get("SAVER_WRITE_README_PICTURES") == "1":
            picture.parent.mkdir(parents=True, exist_ok=True)
            shown.save_png(picture)
            return
        self.assertTrue(picture.is_file(), f"{picture} is missing: run tools/make-readme-pictures")
        committed = decode(picture)
        self.assertEqual((shown.width, shown.height), (committed.width, committed.height),
                         f"the window's size differs from {picture}")
        self.assertEqual(shown.differing_pixels(committed, tolerance=16), 0,
                         f"the window no longer looks as {picture}: run tools/make-readme-pictures")

    def test_the_settings_window_looks_as_the_readme_shows_it(self):
        self.start_session()
        process = self.start_program("/c")
        window = self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")
        self.check_or_write(self.settled(window, "settings"), PICTURES / "settings.png")
        self.click_button(window)
        self.assert_exits_with(process, 0)

    def test_the_maker_window_looks_as_the_readme_shows_it(self):
        self.start_session(width=1280, height=800)
        photos = self.wine.unix_path(r"C:\photos")
        photos.mkdir(parents=True)
        (photos / "beach.png").write_bytes(png(1600, 900, (240, 200, 120), (40, 120, 200)))
        (photos / "garden.png").write_bytes(png(900, 1200, (40, 150, 60), (200, 60, 90)))
        (photos / "sunset.bmp").write_bytes(bmp(800, 600, (230, 110, 40)))
        self.wine.put_file(MAKER_EXE, MAKER)
        process = self.wine.start(MAKER, cwd=r"C:\maker")

        def maker_window():
            return self.wait_for_window('the window "Make a saver"',
                                        lambda w: w.text == "Make a saver", program=MAKER)
        (add,) = [c for c in maker_window().children if c.text.rstrip("\u2026") == "Add photos"]
        self.x.click_at((add.rect.left + add.rect.right) // 2, (add.rect.top + add.rect.bottom) // 2)
        self.wait_for_window('the dialog "Add photos"', lambda w: w.text == "Add photos",
                             program=MAKER)
        self.x.type_text("C:\\photos\\")
        self.x.key("Return")
        self.x.type_text('"beach.png" "garden.png" "sunset.bmp"')
        self.x.key("Return")
        self.wait_for("the photos read", lambda: [c for c in maker_window().children
                                                  if c.text.startswith("Ready")])
        window = maker_window()
        self.check_or_write(self.settled(window, "maker"), PICTURES / "maker.png")
        self.x.key("alt+F4")
        self.assert_exits_with(process, 0)


if __name__ == "__main__":
    unittest.main()
