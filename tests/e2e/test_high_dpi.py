"""High resolution: on a screen of 144 pixels per inch (Xvfb's -dpi and Wine's LogPixels) the
settings window and the installer window open scaled from their design at 96 (sizes, places and
fonts), typing and OK still store the values, and the show's picture covers the same screen
pixels as at 96. At both resolutions the scale box shows "100" whole."""

import unittest
from fractions import Fraction

from harness import config
from harness.case import SETTINGS_KEY, E2ETestCase
from harness.image import Rect

# The settings window as designed at 96 pixels per inch: its outer size, and its controls'
# rectangles (left, top, width, height) in client pixels.
SETTINGS_SIZE = (287, 211)
SETTINGS_CONTROLS = {"OK": (104, 152, 75, 25), "10": (109, 8, 28, 28), "100": (109, 80, 36, 28)}
EDIT_FONT_HEIGHT = -16
EDIT_BORDER = 2  # the sunken edge around an edit box's client area
# The installer window: its client size, OK's rectangle, and its text, drawn at (60, 30) in the
# window's font.
INSTALLER = r"C:\inst\Install.exe"
INSTALL_CLIENT = (316, 89)
INSTALL_OK = (122, 56, 75, 25)
INSTALL_FONT_HEIGHT = -11
CONFIRMATION = "Saver has been successfully installed"


def scaled(value, dpi):
    """A design value at dpi, rounded half away from zero as the forms round it."""
    exact = Fraction(value * dpi, 96)
    whole = abs(exact).numerator // abs(exact).denominator
    if abs(exact) - whole >= Fraction(1, 2):
        whole += 1
    return whole if exact >= 0 else -whole


def dark(pixel):
    return (pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114) // 1000 < 128


def ink_columns(shot, rect):
    """The first and last column of rect (relative to it) with a dark pixel, or None."""
    columns = [x for x in range(rect.width)
               if any(dark(shot.pixel(rect.left + x, rect.top + y)) for y in range(rect.height))]
    return (columns[0], columns[-1]) if columns else None


class HighDpiTest(E2ETestCase):
    def reference_text(self, face, height, text, width, client_height, x, y):
        """A window of ours that draws text with TextOut in the font (host/text_window.cpp),
        and its client rectangle on the screen once it is painted."""
        helper = r"C:\e2e\text_window.exe"
        self.wine.put_file(config.TEXT_WINDOW, helper)
        self.wine.start(helper, ["Reference", str(width), str(client_height), face, str(height),
                                 str(x), str(y), text])
        window = self.wait_for_window("the reference window", lambda w: w.text == "Reference",
                                      program=helper)
        client = window.client
        self.wait_for_screen("the reference text",
                             lambda shot: [] if ink_columns(shot, client) else ["no text yet"])
        return client

    def settings_window(self):
        return self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")

    def test_settings_window_is_scaled_shows_100_whole_and_stores_typed_values(self):
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                self.start_session(dpi=dpi)
                process = self.start_program("/c")
                window = self.settings_window()
                self.wait_for("the values loaded into the boxes",
                              lambda: sorted(c.text for c in self.settings_window().children)
                              == ["10", "100", "OK"])
                window = self.settings_window()
                size = tuple(scaled(v, dpi) for v in SETTINGS_SIZE)
                self.assertEqual((window.rect.width, window.rect.height), size, "outer size")
                self.assertLessEqual(abs(window.rect.left - (self.x.width - size[0]) // 2), 1,
                                     "centred across")
                controls = {c.text: c.rect for c in window.children}
                for text, design in SETTINGS_CONTROLS.items():
                    left, top, width, height = (scaled(v, dpi) for v in design)
                    self.assertEqual(controls[text].as_tuple(),
                                     Rect.sized(window.client.left + left,
                                                window.client.top + top, width,
                                                height).as_tuple(),
                                     f"the control showing {text!r}")

                box = controls["100"]
                inside = Rect(box.left + EDIT_BORDER, box.top + EDIT_BORDER,
                              box.right - EDIT_BORDER, box.bottom - EDIT_BORDER)
                shown = ink_columns(self.screenshot(f"settings-{dpi}"), inside)

                # Typing and OK still store the values.
                self.x.click_at((controls["10"].left + controls["10"].right) // 2,
                                (controls["10"].top + controls["10"].bottom) // 2)
                self.x.type_text("7")
                self.x.click_at((box.left + box.right) // 2, (box.top + box.bottom) // 2)
                self.x.type_text("80")
                self.wait_for("the typed values in the boxes",
                              lambda: sorted(c.text for c in self.settings_window().children)
                              == ["7", "80", "OK"])
                self.click_button(self.settings_window())
                self.assert_exits_with(process, 0)
                values = self.wine.reg_values(SETTINGS_KEY)
                self.assertEqual((values["delay"], values["scaling"]),
                                 (("REG_DWORD", "0x7"), ("REG_DWORD", "0x50")))

                # "100" was whole in its box: as wide as the same text drawn in the same font
                # where nothing clips it, and clear of the box's right edge.
                self.assertIsNotNone(shown, "no text in the scale box")
                reference = self.reference_text("MS Sans Serif", scaled(EDIT_FONT_HEIGHT, dpi),
                                                "100", 200, 80, 10, 10)
                whole = ink_columns(self.screenshot("reference"), reference)
                self.assertEqual(shown[1] - shown[0], whole[1] - whole[0],
                                 f"width of the ink of '100' in the scale box at {dpi} dpi "
                                 f"({inside.width} pixels inside its edge)")
                self.assertLess(shown[1], inside.width - 1, "the text reaches the box's edge")
            self.doCleanups()

    def test_installer_window_is_scaled(self):
        dpi = 144
        self.start_session(dpi=dpi)
        self.put_program(INSTALLER)
        process = self.start_program(path=INSTALLER, cwd=r"C:\inst")
        window = self.wait_for_window('the window "Install"', lambda w: w.text == "Install",
                                      program=INSTALLER)
        client = tuple(scaled(v, dpi) for v in INSTALL_CLIENT)
        self.assertEqual((window.client.width, window.client.height), client, "client size")
        left, top, width, height = (scaled(v, dpi) for v in INSTALL_OK)
        (button,) = [c for c in window.children if c.text == "OK"]
        self.assertEqual(button.rect.as_tuple(),
                         Rect.sized(window.client.left + left, window.client.top + top, width,
                                    height).as_tuple(), "the OK button")
        # The text in the scaled font where the window draws it: the same pixels as a window
        # of ours drawing it so (shown after the installer has gone, so neither covers the other).
        text_area = Rect(0, 0, client[0], top)

        def area(shot, origin):
            return shot.crop(Rect(origin.left, origin.top, origin.left + text_area.right,
                                  origin.top + text_area.bottom))

        def has_text(shot):
            return [] if ink_columns(shot, Rect(window.client.left, window.client.top,
                                                window.client.left + text_area.right,
                                                window.client.top + text_area.bottom)) \
                else ["no text yet"]
        shown = area(self.wait_for_screen("the confirmation", has_text), window.client)
        self.x.click_at((button.rect.left + button.rect.right) // 2,
                        (button.rect.top + button.rect.bottom) // 2)
        self.assert_exits_with(process, 0)
        reference = self.reference_text("MS Sans Serif", scaled(INSTALL_FONT_HEIGHT, dpi),
                                        CONFIRMATION, client[0], client[1], 60, 30)
        self.assertLessEqual(shown.differing_pixels(area(self.screenshot("reference"),
                                                         reference)), 4,
                             "the installer's text is not drawn in the scaled font")

    def test_show_layout_is_in_screen_pixels(self):
        self.start_session(1024, 768, dpi=144)
        self.store_settings(delay=60, scaling=50)
        process = self.start_program("/s")
        self.wait_for_show_window()
        self.wait_for_picture("a", 50)
        self.x.key("a")
        self.assert_exits_with(process, 0)


if __name__ == "__main__":
    unittest.main()
