"""Checks of what a screenshot shows. Each returns a list of problems, empty when all is well, so
a test can wait until a state is reached and still report precisely what was wrong at the end."""

from .image import BLACK_LIMIT, Rect, colour_distance, grid_means, picture

# Grid of cells whose mean colours identify a picture (the pictures differ at a glance, so
# their coarse layout of colours is a fingerprint of each).
GRID_COLUMNS, GRID_ROWS = 8, 6
# Largest difference of a cell's mean channel between screen and picture: stretching filters
# and JPEG decoders move cell means by a few levels, another picture by far more.
CELL_TOLERANCE = 16
# Share of an edge's pixels that must be non-black (a picture may have a dark pixel or two).
EDGE_SHARE = 0.9


def _non_black(pixel):
    return max(pixel) > BLACK_LIMIT


def black_outside_problems(shot, rect, margin=2, step=7):
    """The screen is black everywhere outside rect (sampled on a grid, margin px clear of it)."""
    lit = [(x, y) for y in range(0, shot.height, step) for x in range(0, shot.width, step)
           if not rect.contains(x, y, margin) and not shot.is_black(x, y)]
    if not lit:
        return []
    x, y = lit[0]
    return [f"{len(lit)} sampled pixels outside {rect} are not black, "
            f"e.g. ({x}, {y}) = {shot.pixel(x, y)}"]


def edge_problems(shot, rect):
    """Each on-screen edge of rect is sharp: its inner line is lit and its outer line black."""
    problems = []
    screen = Rect(0, 0, shot.width, shot.height)
    xs = range(max(rect.left, 0) + 2, min(rect.right, shot.width) - 2)
    ys = range(max(rect.top, 0) + 2, min(rect.bottom, shot.height) - 2)
    edges = [("left", [(rect.left, y) for y in ys], [(rect.left - 1, y) for y in ys]),
             ("right", [(rect.right - 1, y) for y in ys], [(rect.right, y) for y in ys]),
             ("top", [(x, rect.top) for x in xs], [(x, rect.top - 1) for x in xs]),
             ("bottom", [(x, rect.bottom - 1) for x in xs], [(x, rect.bottom) for x in xs])]
    for name, inner, outer in edges:
        inner = [p for p in inner if screen.contains(*p)]
        outer = [p for p in outer if screen.contains(*p)]
        if inner:
            lit = sum(1 for p in inner if _non_black(shot.pixel(*p)))
            if lit < EDGE_SHARE * len(inner):
                problems.append(f"{name} edge of {rect}: only {lit} of {len(inner)} pixels "
                                f"just inside are lit")
        if outer:
            lit = [p for p in outer if _non_black(shot.pixel(*p))]
            if lit:
                problems.append(f"{name} edge of {rect}: {len(lit)} pixels just outside are "
                                f"lit, e.g. {lit[0]} = {shot.pixel(*lit[0])}")
    return problems


def content_problems(shot, rect, name):
    """The part of the screen inside rect shows picture name, stretched to rect."""
    if rect.left < 0 or rect.top < 0 or rect.right > shot.width or rect.bottom > shot.height:
        raise ValueError("content checks need a rectangle on the screen")
    image = picture(name)
    expected = grid_means(image, Rect(0, 0, image.width, image.height), GRID_COLUMNS, GRID_ROWS)
    seen = grid_means(shot, rect, GRID_COLUMNS, GRID_ROWS)
    distances = [colour_distance(a, b) for a, b in zip(expected, seen)]
    worst = max(range(len(distances)), key=distances.__getitem__)
    if distances[worst] <= CELL_TOLERANCE:
        return []
    return [f"{rect} does not show picture {name!r}: cell {worst % GRID_COLUMNS},"
            f"{worst // GRID_COLUMNS} has mean {tuple(round(c) for c in seen[worst])}, "
            f"the picture {tuple(round(c) for c in expected[worst])}"]


def picture_problems(shot, rect, name):
    """Picture name shows exactly at rect on an otherwise black screen."""
    return (black_outside_problems(shot, rect) + edge_problems(shot, rect)
            + content_problems(shot, rect, name))


def black_screen_problems(shot):
    return black_outside_problems(shot, Rect(0, 0, 0, 0), margin=0)


def which_picture(shot, rect, names):
    """The name among names whose picture rect shows, or None."""
    for name in names:
        if not content_problems(shot, rect, name):
            return name
    return None
