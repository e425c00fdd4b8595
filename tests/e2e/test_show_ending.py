"""Ending the show with real input: any key, a left click (on the picture or the background), or
a sideways movement of the mouse of more than 5 pixels from the first position the show saw;
other buttons, smaller or vertical movements, and anything inside the small dead rectangle near
the top-left corner keep it going."""

import unittest

from harness.case import E2ETestCase

KEEPS, ENDS = "keeps the show", "ends the show"

# (scenario, scale, pointer position at the start, steps); a step is (input, expected), the input
# ("move", x, y), ("click", button) or ("key", name). At scale 50 on 1024 x 768 the picture lies
# at x 256 to 767, y 154 to 537; at 100 it covers the screen, under the dead rectangle at x 123
# to 184, y 15 to 80.
SCENARIOS = [
    ("a letter key", 50, (512, 384), [(("key", "a"), ENDS)]),
    ("a modifier key alone", 50, (512, 384), [(("key", "shift"), ENDS)]),
    ("a system key", 50, (512, 384), [(("key", "F10"), ENDS)]),
    ("five pixels sideways keep, six to the right end", 50, (512, 384), [
        (("move", 512, 400), KEEPS),  # vertical: the first position seen has the start's x
        (("move", 517, 400), KEEPS),
        (("move", 507, 400), KEEPS),
        (("move", 512, 250), KEEPS),
        (("move", 518, 250), ENDS)]),
    ("six pixels to the left end", 50, (512, 384), [
        (("move", 512, 400), KEEPS),
        (("move", 506, 400), ENDS)]),
    ("clicks on the picture", 50, (512, 384), [
        (("click", 3), KEEPS),
        (("click", 2), KEEPS),
        (("click", 1), ENDS)]),
    ("a click on the background", 50, (100, 700), [
        (("click", 3), KEEPS),
        (("click", 1), ENDS)]),
    # Over the picture x counts from the picture's left edge, over the background from the
    # screen's: one pixel from x 255 onto the picture is a jump from 255 to 0.
    ("one pixel from the background onto the picture", 50, (255, 300), [
        (("move", 255, 310), KEEPS),
        (("move", 256, 310), ENDS)]),
    ("the dead rectangle", 100, (150, 40), [
        (("click", 1), KEEPS),
        (("move", 180, 40), KEEPS),
        (("move", 190, 40), KEEPS),  # the first position seen: leaving the rectangle
        (("move", 195, 40), KEEPS),
        (("move", 196, 40), ENDS)]),
]


class ShowEndingTest(E2ETestCase):
    def send(self, action):
        kind, *args = action
        if kind == "move":
            self.x.move_mouse(*args)
        elif kind == "click":
            self.x.click(*args)
        else:
            self.x.key(*args)

    def test_input_ends_the_show_or_not(self):
        for scenario, scaling, start, steps in SCENARIOS:
            with self.subTest(scenario):
                self.start_session()
                self.store_settings(delay=60, scaling=scaling)
                self.x.move_mouse(*start)
                process = self.start_program("/s")
                self.wait_for_picture("a", scaling)
                self.wait_for_hidden_pointer()
                for action, expected in steps:
                    self.send(action)
                    if expected == KEEPS:
                        self.assert_still_running(process, 1.5)
                    else:
                        self.assert_exits_with(process, 0)
            self.doCleanups()


if __name__ == "__main__":
    unittest.main()
