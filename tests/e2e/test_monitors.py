"""Several monitors: Xephyr's Xinerama heads, which Wine turns into Windows monitors. The show
puts its picture on the primary monitor as with one monitor and covers the others in black, with
the pointer hidden; a sideways move or a click on another monitor ends it with exit code 0, keys
still reach it after a click there, and no window of the program is left. Before the show, each other monitor shows a window of another
program (a white xlogo on a red background), which the covers must hide."""

import subprocess
import unittest

from harness import config
from harness.case import SAVER, E2ETestCase
from harness.checks import picture_problems
from harness.image import BLACK_LIMIT, Rect
from harness.layout import picture_rect

# X places the heads side by side: the primary (head 0) in the middle, one to its left a little
# lower, a smaller one to its right. In Windows' coordinates the left one lies at negative x.
HEADS = [(800, 0, 1024, 768), (0, 84, 800, 600), (1824, 0, 640, 480)]
SCALING = 50  # the picture at (256, 154) to (768, 538) on the primary, black around it

# (scenario, pointer at the start in Windows' coordinates, placed before the show starts, steps);
# a step is an input and whether the show ends after it. A first move straight down gives the
# show its first position wherever the pointer was.
SCENARIOS = [
    ("a move on the monitor left of the primary", (-400, 300), [
        (("move", -400, 320), False),  # straight down: the first position seen
        (("move", -395, 320), False),  # five pixels sideways
        (("move", -406, 320), True)]),  # six
    ("a click on the monitor right of the primary", (1300, 200), [
        (("move", 1300, 240), False),
        (("click", 3), False),
        (("click", 1), True)]),
    # A click on another monitor leaves the keyboard with the show.
    ("a key after a click on the monitor left of the primary", (-600, 500), [
        (("click", 3), False),
        (("key", "a"), True)]),
]


def lit(pixel):
    return max(pixel) > BLACK_LIMIT


def black(pixel):
    return not lit(pixel)


class MonitorsTest(E2ETestCase):
    def other_heads(self):
        return [self.x.to_x(self.x.head_rect(n)) for n in range(1, len(HEADS))]

    def show_other_programs(self):
        """An xlogo window over each head beside the primary."""
        for head in self.other_heads():
            logo = subprocess.Popen(
                [str(config.XLOGO), "-bg", "#c03030", "-fg", "white", "-bw", "0", "-geometry",
                 f"{head.width}x{head.height}+{head.left}+{head.top}"],
                env=self.x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(logo.wait)
            self.addCleanup(logo.terminate)
        self.wait_for_screen("the other program's windows on the other monitors",
                             lambda shot: self.other_heads_problems(shot, lit, "lit"))

    def other_heads_problems(self, shot, predicate, what, step=11):
        """Problems of the heads beside the primary whose sampled pixels are not all what."""
        problems = []
        for head in self.other_heads():
            wrong = [(x, y) for y in range(head.top, head.bottom, step)
                     for x in range(head.left, head.right, step)
                     if not predicate(shot.pixel(x, y))]
            if wrong:
                x, y = wrong[0]
                problems.append(f"{len(wrong)} sampled pixels of the head at {head} are not "
                                f"{what}, e.g. ({x}, {y}) = {shot.pixel(x, y)}")
        return problems

    def show_problems(self, shot):
        """The picture on the primary as with one monitor, black on every other head."""
        primary = shot.crop(self.x.to_x(self.x.head_rect(0)))
        rect = picture_rect(primary.width, primary.height, SCALING)
        return (picture_problems(primary, rect, "a")
                + self.other_heads_problems(shot, black, "black"))

    def program_windows(self):
        return [w for w in self.wine.windows() if w.program.lower() == SAVER.lower()]

    def send(self, action):
        kind, *args = action
        if kind == "move":
            x, y = args
            at = self.x.to_x(Rect(x, y, x + 1, y + 1))
            self.x.move_mouse(at.left, at.top)
        elif kind == "click":
            self.x.click(*args)
        else:
            self.x.key(*args)

    def test_the_show_covers_every_monitor_and_input_on_any_ends_it(self):
        for scenario, start, steps in SCENARIOS:
            with self.subTest(scenario):
                self.start_session(heads=HEADS)
                self.wine.windows()
                self.assertEqual(self.wine.monitors,
                                 [(self.x.head_rect(n), self.x.head_rect(n), n == 0)
                                  for n in range(len(HEADS))],
                                 "Wine's monitors are the heads")
                self.show_other_programs()
                self.store_settings(delay=60, scaling=SCALING)
                self.send(("move", *start))
                process = self.start_program("/s")
                self.wait_for_screen("the picture on the primary, black elsewhere",
                                     self.show_problems)
                self.wait_for_hidden_pointer()
                covers = sorted(w.rect.as_tuple() for w in self.program_windows()
                                if w.visible and w.rect != self.screen)
                self.assertEqual(covers, sorted(self.x.head_rect(n).as_tuple()
                                                for n in range(1, len(HEADS))))
                for action, ends in steps:
                    self.send(action)
                    if ends:
                        self.assert_exits_with(process, 0)
                    else:
                        self.assert_still_running(process, 1.5)
                self.wait_for("no window of the program left",
                              lambda: not self.program_windows())
                self.wait_for_screen("the other program's windows again",
                                     lambda shot: self.other_heads_problems(shot, lit, "lit"))
            self.doCleanups()


if __name__ == "__main__":
    unittest.main()
