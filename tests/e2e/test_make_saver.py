"""A saver of one's own photos, as a user makes it: tools/make-saver with a folder of three
photos of distinct colours (a JPEG and two PNGs, in a folder named with a space and letters
outside ASCII) builds both executables and prints their paths and SHA-256; the 64-bit one shows
the first photo full-screen, then, after one step, the second. A folder with a file that is no
photo is refused, naming the file and the reason, and leaves no executable behind."""

import hashlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from harness import config
from harness.case import SAVER, E2ETestCase
from harness.image import colour_distance
from harness.photo_files import png

MAKE_SAVER = config.SOURCE_DIR / "tools/make-saver"
HARDENING_CHECK = config.SOURCE_DIR / "tests/build/check_executable_hardening.py"
RED, GREEN, BLUE = (200, 30, 30), (30, 170, 60), (30, 60, 200)
# How far a pixel on the screen may lie from the photo's colour (JPEG and scaling).
TOLERANCE = 24
SAMPLES = [(x, y) for y in range(8, 768, 40) for x in range(8, 1024, 40)]


def make_photos(folder):
    folder.mkdir(parents=True)
    (folder / "1 red.png").write_bytes(png(1600, 1200, RED))
    green = folder / "2 green.png"
    green.write_bytes(png(640, 480, GREEN))
    # The second as a JPEG, by ImageMagick, then the PNG taken away.
    subprocess.run([str(config.CONVERT), str(green), str(folder / "2 green.jpg")], check=True)
    green.unlink()
    (folder / "3 blue.png").write_bytes(png(800, 600, BLUE))


def make_saver(*arguments):
    return subprocess.run([str(MAKE_SAVER), *map(str, arguments)], capture_output=True,
                          text=True, timeout=3600)


def full_screen_problems(shot, colour, name):
    off = [(x, y, shot.pixel(x, y)) for x, y in SAMPLES
           if colour_distance(shot.pixel(x, y), colour) > TOLERANCE]
    if not off:
        return []
    return [f"{len(off)} of {len(SAMPLES)} sample points are not the {name} photo's colour "
            f"{colour}, e.g. {off[:3]}"]


class MakeSaverTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        config.WORK_DIR.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="make-saver-", dir=config.WORK_DIR))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.photos = self.work / "Фото José"
        make_photos(self.photos)

    def test_a_saver_of_three_photos_shows_them_in_order(self):
        output = self.work / "saver"
        made = make_saver("--output", output, self.photos)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertIn("3 photos for the show's 19 places: they repeat in order", made.stderr)
        printed = dict(reversed(line.split("  ", 1)) for line in made.stdout.splitlines())
        for preset in ("win32", "win64"):
            exe = output / preset / "Install.exe"
            self.assertIn(str(exe), printed, made.stdout)
            self.assertEqual(printed[str(exe)], hashlib.sha256(exe.read_bytes()).hexdigest())
            # What the loader asks of the built executable holds for the one made from it.
            checked = subprocess.run([sys.executable, str(HARDENING_CHECK), str(exe)],
                                     capture_output=True, text=True, timeout=60)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

        self.start_session(1024, 768)
        self.wine.put_file(output / "win64/Install.exe", SAVER)
        self.store_settings(delay=3, scaling=100)
        self.start_program("/s")
        self.wait_for_show_window()
        self.wait_for_screen("the first photo (red) full-screen",
                             lambda shot: full_screen_problems(shot, RED, "first"))

        def second(shot):
            if not full_screen_problems(shot, BLUE, "third"):
                self.fail("the third photo came before the second")
            return full_screen_problems(shot, GREEN, "second")
        self.wait_for_screen("the second photo (green) full-screen after one step", second)

    def test_a_file_that_is_no_photo_is_refused_and_no_saver_is_left(self):
        output = self.work / "saver"
        for preset in ("win32", "win64"):  # as an earlier run left them
            (output / preset).mkdir(parents=True)
            (output / preset / "Install.exe").write_bytes(b"MZ")
        (self.photos / "4 notes.jpg").write_text("not a photo\n")
        made = make_saver("--fill", "--output", output, self.photos)
        self.assertEqual(made.returncode, 1, made.stdout)
        self.assertIn(f'"{self.photos / "4 notes.jpg"}" is not a JPEG or PNG file', made.stderr)
        self.assertEqual(sorted(p.name for p in output.rglob("*.exe")), [], made.stderr)
        self.assertNotRegex(made.stdout, re.compile(r"[0-9a-f]{64}"))


if __name__ == "__main__":
    unittest.main()
