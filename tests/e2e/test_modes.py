"""Mode selection at start-up: the first parameter "/s" (any case) starts the show, and every
other start of the saver's file ends at once without showing a window; while a show, the settings
or a preview runs, a further start of any of them ends at once and leaves the first alone, but an
installer still installs."""

import unittest

from harness.case import E2ETestCase

# First parameters (and whole command lines) that select no mode.
NO_MODE = [["/S:1"], ["/SX"], [], ["/P:1234"], ["/x"], ["S"], ["/"], ["-s"], ["x", "/s"]]


class ModesTest(E2ETestCase):
    def test_other_starts_end_at_once_without_a_window(self):
        self.start_session()
        for args in NO_MODE:
            with self.subTest(command_line=args), self.x.watch_windows() as watch:
                process = self.start_program(*args)
                self.assert_exits_with(process, 0)
                self.assertEqual(watch.shown(), [], "windows shown")

    def start_show(self):
        self.store_settings(delay=60, scaling=50)
        show = self.start_program("/s")
        self.wait_for_picture("a", 50)
        return show

    def start_settings(self):
        settings = self.start_program("/c")
        self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")
        return settings

    def end_settings(self):
        window = self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")
        self.x.move_mouse(window.client.left + 5, window.client.top + 5)
        self.x.key("alt+F4")

    def start_preview(self, handle):
        preview = self.start_program("/p", str(handle))
        self.assert_still_running(preview, 2)
        return preview

    def end_preview(self):
        self.x.move_mouse(110, 110)  # over the preview host, outside its preview area
        self.x.key("H")  # the host hides its preview area

    def test_a_running_instance_keeps_further_instances_out(self):
        """Whichever of show, settings and preview runs, a further start of any of them ends
        at once without a window, and the first one goes on. A preview host is there in every
        case, so that a preview that got in would have a window to draw into and would stay."""
        firsts = {
            "show": (lambda handle: self.start_show(), lambda: self.x.key("a")),
            "settings": (lambda handle: self.start_settings(), self.end_settings),
            "preview": (self.start_preview, self.end_preview),
        }
        for first, (start, end) in firsts.items():
            with self.subTest(first=first):
                self.start_session()
                host, handle = self.start_preview_host()
                running = start(handle)
                for args in (["/s"], ["/S"], ["/c"], ["/p", str(handle)]):
                    with self.subTest(second=args), self.x.watch_windows() as watch:
                        second = self.start_program(*args)
                        self.assert_exits_with(second, 0)
                        self.assertEqual(watch.shown(), [], "windows shown by the second start")
                        self.assertTrue(running.running(), f"the {first} ended")
                end()
                self.assert_exits_with(running, 0)
            self.doCleanups()

    def test_installer_runs_beside_a_show(self):
        """The single-instance marker is taken after the install tests, so an installer started
        while a show runs still shows its window; afterwards, having no parameters, it ends."""
        installer_path = r"C:\inst\Install.exe"
        self.start_session()
        show = self.start_show()
        self.put_program(installer_path)
        installer = self.start_program(path=installer_path, cwd=r"C:\inst")
        window = self.wait_for_window('the window "Install"', lambda w: w.text == "Install",
                                      program=installer_path)
        # The pointer stays where the show first saw it (over the centred window), since a move
        # would end the show once the window above it has gone.
        self.assertTrue(window.rect.contains(*self.x.mouse_position()))
        self.x.key("Return")
        self.assert_exits_with(installer, 0)
        self.assertTrue((self.wine.windows_dir / "quorlix1.scr").is_file(), "nothing installed")
        self.assert_still_running(show, 1)
        self.wait_for_picture("a", 50)
        self.x.key("a")
        self.assert_exits_with(show, 0)


if __name__ == "__main__":
    unittest.main()
