"""The show's cycle as a user sees it, filmed with screenshots taken one after the other: every
interval the picture is wiped away by black lines (a fan of rays from the centre, then a grid of
small fans, then a sweep of vertical lines) and the next picture appears; the fourth transition
dissolves the picture into the next one in 4 by 4 pixel blocks.

On a 1024 x 768 screen at scale 100 the pictures (1024 x 768) show pixel for pixel, so every frame
can be compared with the pictures themselves."""

import time
import unittest

from harness import config
from harness.case import E2ETestCase
from harness.checks import content_problems
from harness.image import BLACK_LIMIT, Rect, colour_distance, picture

WIDTH, HEIGHT = 1024, 768
SCREEN = Rect(0, 0, WIDTH, HEIGHT)
CENTRE = (WIDTH // 2, HEIGHT // 2)
CELL = round(WIDTH / 12)  # 85: the grid's cell size on this screen
# Sample points: one pixel inside each 4 x 4 block of the dissolve, every second block.
SAMPLES = [(x, y) for y in range(1, HEIGHT, 8) for x in range(1, WIDTH, 8)]
# How far a pixel on the screen may lie from the picture's own pixel (decoders and copies).
PIXEL_TOLERANCE = 24

# The first four events after the start, from the picture on screen to the next one.
TRANSITIONS = [("fan", "a", "b"), ("grid", "b", "c"), ("sweep", "c", "d"),
               ("dissolve", "d", "e")]


def _is_black(pixel):
    return max(pixel) <= BLACK_LIMIT


def _close(pixel, expected):
    return colour_distance(pixel, expected) <= PIXEL_TOLERANCE


# A screenshot may catch the screen while Wine is still putting the program's drawing onto it:
# rows read earlier may show an older state than rows read later, along a single row (a tear) or
# along a slanting front while lines are being drawn. The checks below allow for that and for no
# other mixture of states.


def wipe_rows(frame, old, new):
    """For a frame during a wipe of picture old before picture new: the number of sample rows at
    the top that show the new picture, and {point: wiped?} below them (points where the old
    picture is black itself are left out); None when some point below is neither the old
    picture nor black."""
    old_image, new_image = picture(old), picture(new)
    rows = sorted({y for _, y in SAMPLES})
    arrived = 0
    for y in rows:
        if not all(_close(frame.pixel(x, y), new_image.pixel(x, y)) for x in range(1, WIDTH, 8)):
            break
        arrived += 1
    first_wiped_row = rows[arrived] if arrived < len(rows) else HEIGHT
    states = {}
    for x, y in SAMPLES:
        if y < first_wiped_row:
            continue
        expected, seen = old_image.pixel(x, y), frame.pixel(x, y)
        if _is_black(expected):
            continue
        if _is_black(seen):
            states[(x, y)] = True
        elif _close(seen, expected):
            states[(x, y)] = False
        else:
            return None
    return arrived, states


def wipe_shape_problem(kind, states, frame):
    """Why a half-wiped frame is not the wipe of that kind, or None."""
    wiped_rows = sorted({y for (_, y), wiped in states.items() if wiped})

    def untouched_from(y):
        """Nothing is wiped at or below row y: a tear above y shows an older, unwiped state."""
        return not wiped_rows or wiped_rows[-1] < y

    if kind == "fan":
        # Every ray starts at the centre.
        if frame.is_black(*CENTRE) or untouched_from(CENTRE[1] - 8):
            return None
        return f"the centre {CENTRE} is not black"
    if kind == "grid":
        # Each cell has its own small fan from its centre; all cells advance together.
        centres = [(round(CELL * 0.5 + c * CELL), round(CELL * 0.5 + r * CELL))
                   for c in range(12) for r in range(9)]
        lit = [p for p in centres if SCREEN.contains(*p) and not frame.is_black(*p)]
        if not lit or untouched_from(min(y for _, y in lit) - 8):
            return None
        return f"grid cell centres not black: {lit[:4]}"
    if kind == "sweep":
        # Full-height vertical lines: whether a point is wiped depends on its column only, but
        # for a column read while its line was being drawn, which changes once from top to
        # bottom (a handful more may be caught in the act otherwise). Lines of any other
        # direction change most columns more often.
        columns = {}
        for (x, y), wiped in sorted(states.items(), key=lambda item: item[0][1]):
            columns.setdefault(x, []).append(wiped)
        torn = [x for x, column in columns.items()
                if sum(a != b for a, b in zip(column, column[1:])) > 1]
        if len(torn) <= 0.05 * len(columns):
            return None
        return f"{len(torn)} of {len(columns)} columns wiped in pieces: {sorted(torn)[:6]}"
    raise ValueError(kind)


def dissolve_share(frame, old, new):
    """The share of 4 x 4 blocks that show the new picture, or None when a sampled block shows
    neither picture, or mixes both other than along a single tear."""
    old_image, new_image = picture(old), picture(new)
    counted = new_count = 0
    tears = set()
    for x, y in SAMPLES:
        if colour_distance(old_image.pixel(x, y), new_image.pixel(x, y)) <= 3 * PIXEL_TOLERANCE:
            continue  # the pictures are too alike here to tell which one shows
        rows = []
        for j in range(4):
            row = [(x - 1 + i, y - 1 + j) for i in range(4)]
            if all(_close(frame.pixel(*p), new_image.pixel(*p)) for p in row):
                rows.append("new")
            elif all(_close(frame.pixel(*p), old_image.pixel(*p)) for p in row):
                rows.append("old")
            else:
                return None
        if len(set(rows)) > 1:
            # Torn: the newer state (this block new) above, the older one (old) below.
            split = rows.index("old")
            if rows != ["new"] * split + ["old"] * (4 - split):
                return None
            tears.add(y - 1 + split)
        new_count += rows[0] == "new"
        counted += 1
    return new_count / counted if len(tears) <= 1 else None


def classify(frame, transition):
    """What a frame shows during one transition: "old", "partial", "black", "arriving" (a tear
    into the new picture), "new", or a text saying why it is none of these."""
    kind, old, new = transition
    if not content_problems(frame, SCREEN, new):
        return "new"
    if kind == "dissolve":
        share = dissolve_share(frame, old, new)
        if share is None:
            return "neither picture nor a mix of their blocks"
        return "old" if share == 0 else "new" if share == 1 else "partial"
    rows = wipe_rows(frame, old, new)
    if rows is None:
        return "neither the old picture nor black"
    arrived, states = rows
    share = sum(states.values()) / len(states) if states else 1
    problem = wipe_shape_problem(kind, states, frame) if 0 < share < 1 else None
    if problem:
        return problem
    if arrived:
        return "arriving"
    return "old" if share == 0 else "black" if share == 1 else "partial"


class ShowCycleTest(E2ETestCase):
    def film_transition(self, transition, deadline):
        """Screenshots from the old picture until the new one shows; the kinds of frame seen, in
        order, without repeats, and the first half-done frame."""
        seen, partial = [], None
        while not seen or seen[-1] != "new":
            if time.monotonic() > deadline:
                self.fail(f"{transition[0]}: the next picture never came; frames seen: {seen}")
            frame = self.x.screenshot()
            state = classify(frame, transition)
            if state == "partial" and partial is None:
                partial = frame
                self.shots.append((f"{transition[0]}-during", frame))
            if not seen or seen[-1] != state:
                seen.append(state)
        return seen, partial

    def test_four_transitions_in_their_cycle(self):
        self.start_session(WIDTH, HEIGHT)
        self.store_settings(delay=3, scaling=100)
        process = self.start_program("/s")
        self.wait_for_picture("a", 100)
        deadline = time.monotonic() + 4 * config.DEADLINE
        for transition in TRANSITIONS:
            kind = transition[0]
            seen, partial = self.film_transition(transition, deadline)
            with self.subTest(transition=kind, frames=seen):
                self.assertTrue(all(state in ("old", "partial", "black", "arriving", "new")
                                    for state in seen), f"unexpected frames during the {kind}")
                # The wipes end in black before the next picture paints; a dissolve never
                # shows black. Frames may come too late to see a short stage, not in disorder.
                order = ["old", "partial", "black", "arriving", "new"] if kind != "dissolve" \
                    else ["old", "partial", "new"]
                self.assertEqual(seen, [s for s in order if s in seen], f"order of the {kind}")
                if kind == "fan":
                    self.assertIsNotNone(partial, "no screenshot caught the fan half-way")
        self.wait_for_picture("e", 100)
        self.x.key("a")
        self.assert_exits_with(process, 0)


if __name__ == "__main__":
    unittest.main()
