"""Started from any folder: a folder whose name has characters outside the system's code page (a
user's Downloads folder under a name in Cyrillic, say) works for the installer, the show, the
settings and the preview; and a DLL that somebody left in the program's folder, under the name of
a library that Windows loads by name while the program runs, is never loaded, in any mode."""

import unittest

from harness import config
from harness.case import E2ETestCase

# No "exe" in the folder's name: there the saver's file runs its modes without installing.
FOLDER = "C:\\users\\Пример José 漢字\\Downloads"
INSTALLER = FOLDER + "\\Install.exe"
SAVER_THERE = FOLDER + "\\quorlix1.scr"
# The planted DLL: Windows' theming library, which the system loads by name with a program's
# first window. Wine is told to prefer a DLL of that name found on the search path to its own.
PLANTED_NAME = "uxtheme.dll"
PLANTED_OVERRIDE = "uxtheme=n,b"
MARKER = "planted-dll-loaded.txt"


class StartFolderTest(E2ETestCase):
    def press_key_on(self, window, key):
        """A key for the window: the pointer over it gives it the keyboard (no window manager)."""
        self.x.move_mouse(window.client.left + 10, window.client.top + 10)
        self.x.key(key)

    def install_window(self, path):
        return self.wait_for_window('the window "Install"', lambda w: w.text == "Install",
                                    program=path)

    def settings_window(self, path):
        return self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings",
                                    program=path)

    def test_installs_from_a_folder_named_in_any_script(self):
        self.start_session()
        process = self.start_program(path=INSTALLER, cwd=FOLDER)
        window = self.install_window(INSTALLER)
        installed = self.wine.windows_dir / "quorlix1.scr"
        self.assertTrue(installed.is_file(), "nothing was installed")
        self.assertEqual(installed.read_bytes(), config.EXE.read_bytes())
        self.press_key_on(window, "Return")
        self.assert_exits_with(process, 0)

    def test_show_settings_and_preview_run_from_such_a_folder(self):
        self.start_session()
        self.store_settings(delay=60, scaling=100)
        with self.subTest("show"):
            show = self.start_program("/s", path=SAVER_THERE, cwd=FOLDER)
            self.wait_for_show_window(program=SAVER_THERE)
            self.wait_for_picture("a", 100)
            self.x.key("a")
            self.assert_exits_with(show, 0)
        with self.subTest("settings"):
            settings = self.start_program("/c", path=SAVER_THERE, cwd=FOLDER)
            self.settings_window(SAVER_THERE)
            self.x.key("alt+F4")
            self.assert_exits_with(settings, 0)
        with self.subTest("preview"):
            host, handle = self.start_preview_host()
            preview = self.start_program("/p", str(handle), path=SAVER_THERE, cwd=FOLDER)
            self.assert_still_running(preview, 2)
            area = [child.client for window in self.wine.windows()
                    for child in window.children if child.handle == handle][0]
            self.x.move_mouse(area.right + 20, area.top)
            self.x.key("H")  # the host hides its preview area
            self.assert_exits_with(preview, 0)

    def plant(self, folder):
        """The DLL that tells that it was loaded, left in folder under the library's name; the
        path of the file it writes when a process loads it."""
        self.wine.put_file(config.PLANTED_DLL, folder + "\\" + PLANTED_NAME)
        return self.wine.unix_path(folder + "\\" + MARKER)

    def test_a_dll_left_beside_the_program_is_never_loaded(self):
        self.start_session()
        marker = self.plant(FOLDER)
        self.put_program(INSTALLER)
        self.put_program(SAVER_THERE)

        with self.subTest("installer"):
            process = self.wine.start(INSTALLER, cwd=FOLDER, dll_overrides=PLANTED_OVERRIDE)
            self.press_key_on(self.install_window(INSTALLER), "Return")
            self.assert_exits_with(process, 0)
            self.assertFalse(marker.exists(), "the installer loaded the DLL left beside it")
        with self.subTest("show"):
            process = self.wine.start(SAVER_THERE, ["/s"], cwd=FOLDER,
                                      dll_overrides=PLANTED_OVERRIDE)
            self.wait_for_show_window(program=SAVER_THERE)
            self.wait_for_picture("a", 100)
            self.x.key("a")
            self.assert_exits_with(process, 0)
            self.assertFalse(marker.exists(), "the show loaded the DLL left beside it")
        with self.subTest("settings"):
            process = self.wine.start(SAVER_THERE, ["/c"], cwd=FOLDER,
                                      dll_overrides=PLANTED_OVERRIDE)
            self.settings_window(SAVER_THERE)
            self.x.key("alt+F4")
            self.assert_exits_with(process, 0)
            self.assertFalse(marker.exists(), "the settings loaded the DLL left beside it")

        # The same program with its restriction taken out (the name of the function that makes
        # it changed, so the program cannot find it) does load the DLL: the case can fail.
        unprotected = FOLDER + "\\unprotected.scr"
        program = config.EXE.read_bytes()
        name = b"SetDefaultDllDirectories\0"
        self.assertEqual(program.count(name), 1, "the program names the function once")
        self.wine.unix_path(unprotected).write_bytes(
            program.replace(name, b"SetDefaultDllDirectoriez\0"))
        process = self.wine.start(unprotected, ["/s"], cwd=FOLDER,
                                  dll_overrides=PLANTED_OVERRIDE)
        self.wait_for("the unprotected program to load the DLL left beside it", marker.exists)
        process.popen.kill()
        process.popen.wait()


if __name__ == "__main__":
    unittest.main()
