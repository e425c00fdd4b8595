"""The preview ("/p <handle>"): started by a host (our stand-in for the display settings, with a
152 x 112 preview area), the program draws the preview picture unscaled into the area's top-left
corner until the area is hidden or destroyed, and then ends with exit code 0; a handle that is no
number ends in an "Application Error" box and exit code 1, and a handle that names no window ends
the preview at once."""

import unittest

from harness import config
from harness.case import E2ETestCase
from harness.image import Rect, colour_distance, grid_means, picture

HOST = r"C:\e2e\preview_host.exe"


class PreviewTest(E2ETestCase):
    def area_rect(self, handle):
        """The preview area's place on the screen."""
        for window in self.wine.windows():
            for child in window.children:
                if child.handle == handle:
                    return child.client
        self.fail(f"no window {handle}")

    def skip_unless_other_processes_can_draw(self, handle, area):
        """The preview copies its picture into a window of another process. Some Wine versions
        never show such a copy (Debian 12's does not); our own painter, which copies green into
        the area that way, finds out."""
        painter = self.wine.start(HOST, ["paint", str(handle)])
        try:
            self.wait_for("our painter's green in the preview area",
                          lambda: self.x.screenshot().pixel(area.left + 5, area.top + 5)
                          == (0, 255, 0), timeout=10)
        except AssertionError:
            self.skipTest("this Wine does not show a copy into another process's window (our "
                          "own painter's does not show either), so the preview cannot be seen")
        finally:
            painter.popen.kill()
            painter.popen.wait()

    def test_picture_appears_in_the_preview_area(self):
        self.start_session()
        host, handle = self.start_preview_host()
        area = self.area_rect(handle)
        self.skip_unless_other_processes_can_draw(handle, area)
        preview = self.start_program("/p", str(handle))
        image = picture("cpl")
        expected = grid_means(image, Rect(0, 0, 152, 112), 4, 4)

        def shows_picture(shot):
            seen = grid_means(shot, Rect(area.left, area.top, area.left + 152, area.top + 112),
                              4, 4)
            worst = max(colour_distance(a, b) for a, b in zip(seen, expected))
            return [] if worst <= 16 else [f"cells differ by up to {worst:.0f}"]
        self.wait_for_screen("the preview picture in the preview area", shows_picture)
        self.x.move_mouse(area.right + 20, area.top)
        self.x.key("H")
        self.assert_exits_with(preview, 0)

    def test_preview_ends_when_the_area_goes(self):
        # Keys of the host: H hides the preview area, D destroys it.
        for key in ("H", "D"):
            with self.subTest(key=key):
                self.start_session()
                host, handle = self.start_preview_host()
                area = self.area_rect(handle)
                preview = self.start_program("/p", str(handle))
                self.assert_still_running(preview, 2)
                self.x.move_mouse(area.right + 20, area.top)
                self.x.key(key)
                self.assert_exits_with(preview, 0)
                self.assertTrue(host.running(), "the host ended")
            self.doCleanups()

    def test_show_started_as_the_preview_area_hides_runs(self):
        # A host hides the preview area to stop the preview and may start the show at once: the
        # preview must have let go of the single-instance marker by the time the show looks.
        self.start_session()
        self.store_settings(delay=60, scaling=100)
        host, handle = self.start_preview_host()
        area = self.area_rect(handle)
        preview = self.start_program("/p", str(handle))
        self.assert_still_running(preview, 2)
        self.x.move_mouse(area.right + 20, area.top)
        self.x.key("H")
        show = self.start_program("/s")
        self.assert_exits_with(preview, 0)
        self.wait_for_picture("a", 100)
        self.assert_still_running(show, 2)
        self.x.key("q")
        self.assert_exits_with(show, 0)

    def test_preview_waits_for_a_hidden_area(self):
        self.start_session()
        host, handle = self.start_preview_host(hidden=True)
        preview = self.start_program("/p", str(handle))
        self.assert_still_running(preview, 2)
        self.x.move_mouse(300, 200)
        self.x.key("S")
        self.wait_for("the preview area to show",
                      lambda: any(c.visible for w in self.wine.windows() for c in w.children
                                  if c.handle == handle))
        self.assert_still_running(preview, 2)
        self.x.key("H")
        self.assert_exits_with(preview, 0)

    def test_handle_that_is_no_number_is_an_application_error(self):
        cases = [(["/p", "abc"], "'abc' is not a valid integer value."),
                 (["/p"], "'' is not a valid integer value.")]
        self.start_session()
        for args, message in cases:
            with self.subTest(command_line=args):
                preview = self.start_program(*args)
                box = self.wait_for_message_box("Application Error")
                self.assertEqual(self.box_message(box), message)
                self.click_button(box)
                self.assert_exits_with(preview, 1)

    def test_handle_of_no_window_ends_at_once(self):
        self.start_session()
        for handle in ("0", "1", "123456"):
            with self.subTest(handle=handle), self.x.watch_windows() as watch:
                preview = self.start_program("/p", handle)
                self.assert_exits_with(preview, 0)
                self.assertEqual(watch.shown(), [], "windows shown")


if __name__ == "__main__":
    unittest.main()
