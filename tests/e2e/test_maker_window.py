"""The maker's window, as a user meets it: MakeSaver.exe started without arguments opens "Make a
saver"; photos picked in the system's open dialog (the path typed) fill the list, "Make saver…"
asks where to write through the save dialog and writes the file there. At 96 and 144 dpi the
window is scaled from its design at 96 and every control lies inside its client area."""

import unittest
from fractions import Fraction

from harness import config
from harness.case import E2ETestCase
from harness.photo_files import png

MAKER = r"C:\maker\MakeSaver.exe"
# The maker beside the executable under test, as the win64 tree builds it.
MAKER_EXE = config.EXE.parent / "MakeSaver.exe"
TITLE = "Make a saver"
# The client area as designed at 96 dpi (maker/window/window_layout.cpp).
CLIENT = (860, 560)
# The window list helper reads texts in the ANSI code page, which has no "\u2026": the two
# captions ending in it are matched without it.
BUTTONS = ["Add photos", "Remove", "Up", "Down", "Make saver", "Cancel"]


def scaled(value, dpi):
    """A design value at dpi, rounded half away from zero as the layout rounds it."""
    exact = Fraction(value * dpi, 96)
    whole = exact.numerator // exact.denominator
    return whole + 1 if exact - whole >= Fraction(1, 2) else whole


class MakerWindowTest(E2ETestCase):
    def maker_window(self):
        return self.wait_for_window(f'the window "{TITLE}"', lambda w: w.text == TITLE,
                                    program=MAKER)

    def child(self, window, text):
        (found,) = [c for c in window.children if c.text.rstrip("\u2026") == text]
        return found

    def click(self, control):
        self.x.click_at((control.rect.left + control.rect.right) // 2,
                        (control.rect.top + control.rect.bottom) // 2)

    def dialog(self, title):
        return self.wait_for_window(f'the dialog "{title}"',
                                    lambda w: w.text == title and w.class_name == "#32770",
                                    program=MAKER)

    def status_of(self, text_start):
        return self.wait_for(f"a status line starting {text_start!r}",
                             lambda: [c.text for c in self.maker_window().children
                                      if c.text.startswith(text_start)])[0]

    def test_photos_picked_in_the_open_dialog_make_a_saver_where_the_save_dialog_says(self):
        self.start_session(width=1280, height=800)
        photos = self.wine.unix_path(r"C:\photos")
        photos.mkdir(parents=True)
        (photos / "red.png").write_bytes(png(400, 300, (200, 30, 30)))
        (photos / "green.png").write_bytes(png(300, 400, (30, 170, 60)))
        self.wine.unix_path(r"C:\out").mkdir()
        self.wine.put_file(MAKER_EXE, MAKER)
        process = self.wine.start(MAKER, cwd=r"C:\maker")
        window = self.maker_window()

        self.click(self.child(window, "Add photos"))
        self.dialog("Add photos")
        self.x.type_text("C:\\photos\\")
        self.x.key("Return")
        self.x.type_text('"red.png" "green.png"')
        self.x.key("Return")
        self.assertEqual(self.status_of("Ready"), "Ready to make a saver of 2 photos.")
        self.child(self.maker_window(), "2 photos added; the list has 2 of 19.")

        self.click(self.child(self.maker_window(), "Make saver"))
        self.dialog("Make saver")
        # The name offered is the one the installer looks for; only the folder is typed.
        self.x.key("ctrl+a")
        self.x.type_text("C:\\out\\Install.exe")
        self.x.key("Return")
        target = self.wine.unix_path(r"C:\out\Install.exe")
        self.wait_for("the saver written", lambda: target.exists() and target.stat().st_size)
        status = self.status_of("The saver")
        self.assertIn("Install.exe", status)
        self.assertEqual(target.read_bytes()[:2], b"MZ")
        # No temporary file is left beside it.
        self.assertEqual(sorted(p.name for p in target.parent.iterdir()), ["Install.exe"])
        self.x.key("alt+F4")
        self.assert_exits_with(process, 0)

    def test_every_control_is_inside_the_window_at_96_and_144_dpi(self):
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                self.start_session(width=1600, height=1000, dpi=dpi)
                self.wine.put_file(MAKER_EXE, MAKER)
                self.wine.start(MAKER, cwd=r"C:\maker")
                window = self.maker_window()
                self.assertEqual((window.client.width, window.client.height),
                                 tuple(scaled(v, dpi) for v in CLIENT), "client size")
                texts = [c.text for c in window.children]
                for button in BUTTONS + ["Fit", "Fill", "Name:", "quorlix1"]:
                    self.assertIn(button, texts)
                self.assertTrue(any('"Install.exe"' in t for t in texts),
                                "the window says which file the installer copies")
                for control in window.children:
                    self.assertTrue(control.visible, f"{control} is shown")
                    for x, y in ((control.rect.left, control.rect.top),
                                 (control.rect.right - 1, control.rect.bottom - 1)):
                        self.assertTrue(window.client.contains(x, y),
                                        f"{control} inside the client area {window.client}")
                self.screenshot(f"maker-window-{dpi}")
                self.doCleanups()


if __name__ == "__main__":
    unittest.main()
