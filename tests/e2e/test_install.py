"""Install mode: started from a path that contains "exe", the program copies itself into the
Windows directory as quorlix1.scr, makes it the screen saver (system.ini and the current user's
desktop settings), switches the screen saver on and says so in a small window titled "Install";
its OK button ends the window, and without parameters the process then ends."""

import configparser
import unittest

from harness import config
from harness.case import E2ETestCase
from harness.image import Rect

INSTALLER = r"C:\inst\Install.exe"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
CONFIRMATION = "Saver has been successfully installed"
# The reason in the words of the system's message table: Wine's, which are shorter than Windows'
# ("access is denied").
COPY_REFUSED = "copying the saver failed: access denied (error 5)"
# The window's client area as designed: 316 x 89, the text at (60, 30), OK at (122, 56) 75 x 25.
# A failure's window is taller by the button's height, for the lines of its reason.
CLIENT_SIZE = (316, 89)
FAILURE_CLIENT_SIZE = (316, 89 + 25)
TEXT_AREA = Rect(0, 0, 316, 52)
OK_CENTRE = (122 + 75 // 2, 56 + 25 // 2)


def boot_section(prefix):
    """The [boot] section of the prefix's system.ini as a dict (keys lower-cased)."""
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.read(prefix.windows_dir / "system.ini", encoding="latin-1")
    return dict(parser["boot"]) if parser.has_section("boot") else {}


def luminance(pixel):
    return (pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114) // 1000


class InstallTest(E2ETestCase):
    def start_installer(self, *args, path=INSTALLER, cwd=r"C:\inst"):
        self.put_program(path)
        return self.start_program(*args, path=path, cwd=cwd)

    def wait_for_install_window(self, path=INSTALLER, client_size=CLIENT_SIZE):
        window = self.wait_for_window('the window "Install"',
                                      lambda w: w.text == "Install", program=path)
        self.assertEqual((window.client.width, window.client.height), client_size,
                         "client size of the install window")
        return window

    def text_area(self, window, label):
        """The part of the window's client area above the OK button, as shown on the screen,
        once it is painted: dark text on a white background."""
        def painted(shot):
            area = shot.crop(Rect(window.client.left, window.client.top,
                                  window.client.left + TEXT_AREA.right,
                                  window.client.top + TEXT_AREA.bottom))
            whole = Rect(0, 0, area.width, area.height)
            white = area.count_pixels(whole, lambda p: min(p) >= 250)
            dark = area.count_pixels(whole, lambda p: luminance(p) < 96)
            return area if dark and white >= 0.8 * whole.width * whole.height else None
        return self.wait_for(f"dark text on white in the window ({label})",
                             lambda: painted(self.screenshot(label)))

    def reference_text_area(self, text, x=60, y=30):
        """The same area of a window of ours that draws text as the installer is designed to:
        white, "MS Sans Serif" of height -11, the text's top-left corner at (x, y)."""
        helper = r"C:\e2e\text_window.exe"
        caption = f"Reference at {x},{y}"
        self.wine.put_file(config.TEXT_WINDOW, helper)
        self.wine.start(helper, [caption, str(CLIENT_SIZE[0]), str(CLIENT_SIZE[1]),
                                 "MS Sans Serif", "-11", str(x), str(y), text])
        window = self.wait_for_window("the reference window", lambda w: w.text == caption,
                                      program=helper)
        return self.text_area(window, caption)

    def press_key_on(self, window, key):
        """A key for the window: the pointer over it gives it the keyboard (no window manager)."""
        self.x.move_mouse(window.client.left + 10, window.client.top + 10)
        self.x.key(key)

    def assert_installed(self):
        """The file, the system.ini entry and the desktop settings of a complete install."""
        installed = self.wine.windows_dir / "quorlix1.scr"
        self.assertTrue(installed.is_file(), f"{installed} was not created")
        self.assertEqual(installed.read_bytes(), config.EXE.read_bytes(),
                         "quorlix1.scr is not a byte-for-byte copy of the program")
        self.assertEqual(boot_section(self.wine).get("scrnsave.exe"), "quorlix1.scr",
                         "SCRNSAVE.EXE in [boot] of system.ini")
        desktop = self.wine.reg_values(DESKTOP_KEY)
        self.assertEqual(desktop.get("ScreenSaveActive", (None, None))[1], "1",
                         "the screen saver is switched on")
        kind, path = desktop.get("SCRNSAVE.EXE", (None, None))
        self.assertEqual(kind, "REG_SZ")
        self.assertEqual(path.lower(), r"c:\windows\quorlix1.scr",
                         "the current user's screen saver is the installed file")

    def test_installs_itself_and_confirms(self):
        """Started as Install.exe from its own folder: a complete install, the confirmation as
        designed, and each way of pressing OK ends the process with exit code 0."""
        ways = {
            "click on OK": lambda window: self.x.click_at(window.client.left + OK_CENTRE[0],
                                                         window.client.top + OK_CENTRE[1]),
            "Return (OK has the focus)": lambda window: self.press_key_on(window, "Return"),
            "space (OK has the focus)": lambda window: self.press_key_on(window, "space"),
        }
        for way, press_ok in ways.items():
            with self.subTest(way):
                self.start_session()
                process = self.start_installer()
                window = self.wait_for_install_window()
                shown = self.text_area(window, "install window")
                self.assert_installed()
                press_ok(window)
                self.assert_exits_with(process, 0)
                reference = self.reference_text_area(CONFIRMATION)
                self.assertLessEqual(shown.differing_pixels(reference), 4,
                                     f"the install window does not show {CONFIRMATION!r} "
                                     "as designed")
            self.doCleanups()

    def test_copies_its_own_file_whatever_the_current_folder_holds(self):
        """The copy is the running program's own file, not an "Install.exe" that happens to lie
        in the current folder, and it replaces an earlier quorlix1.scr."""
        self.start_session()
        self.wine.put_file(config.WINDOW_LIST, r"C:\elsewhere\Install.exe")
        (self.wine.windows_dir / "quorlix1.scr").write_bytes(b"an older saver")
        process = self.start_installer(cwd=r"C:\elsewhere")
        window = self.wait_for_install_window()
        self.assert_installed()
        self.press_key_on(window, "Return")
        self.assert_exits_with(process, 0)

    def test_upper_case_path_installs(self):
        """"EXE" in capitals also means install mode."""
        path = r"C:\APPS\INSTALL.EXE"
        self.start_session()
        process = self.start_installer(path=path, cwd=r"C:\APPS")
        window = self.wait_for_install_window(path)
        self.assert_installed()
        self.press_key_on(window, "Return")
        self.assert_exits_with(process, 0)

    def test_second_install_replaces_the_first(self):
        """Installing again over an installed saver succeeds the same way: the file is replaced,
        the entries stay, and each run ends with exit code 0."""
        self.start_session()
        for run in ("first", "second"):
            with self.subTest(run):
                process = self.start_installer()
                window = self.wait_for_install_window()
                self.text_area(window, f"{run} install window")
                self.assert_installed()
                self.press_key_on(window, "Return")
                self.assert_exits_with(process, 0)

    def test_failed_copy_is_reported_and_not_registered(self):
        """When quorlix1.scr cannot be written (a folder of that name is in the way), the window
        says so instead of confirming, the system is not pointed at the missing file, and the
        process ends with a non-zero exit code."""
        self.start_session()
        (self.wine.windows_dir / "quorlix1.scr").mkdir()
        process = self.start_installer()
        window = self.wait_for_install_window(client_size=FAILURE_CLIENT_SIZE)
        shown = self.text_area(window, "install window")
        self.assertNotIn("scrnsave.exe", boot_section(self.wine),
                         "system.ini names a saver that was not installed")
        desktop = self.wine.reg_values(DESKTOP_KEY)
        self.assertNotIn("SCRNSAVE.EXE", desktop,
                         "the desktop settings name a saver that was not installed")
        self.press_key_on(window, "Return")
        self.assert_exits_with(process, 1)
        reference = self.reference_text_area(CONFIRMATION)
        self.assertGreater(shown.differing_pixels(reference), 50,
                           "the window confirms an install that failed")
        # Wine has no User Account Control: the refusal is reported as it is, with no prompt.
        reason = self.reference_text_area(COPY_REFUSED, x=16, y=30)
        line = Rect(0, 30, TEXT_AREA.right, TEXT_AREA.bottom)
        self.assertLessEqual(shown.crop(line).differing_pixels(reason.crop(line)), 4,
                             f"the window does not give the reason {COPY_REFUSED!r}")

    def test_installer_with_show_parameter_ends_after_its_window(self):
        """Started with "/s", the installer goes on to the show once OK is pressed; the show's
        message loop then ends at once, since the installer's request to end still stands."""
        self.start_session()
        process = self.start_installer("/s")
        window = self.wait_for_install_window()
        self.press_key_on(window, "Return")
        self.assert_exits_with(process, 0)
        self.assert_installed()


if __name__ == "__main__":
    unittest.main()
