"""The maker's command line under wine64, as a script runs it: MakeSaver.exe writes the same bytes
as photoset (the picture maker of tools/make-saver) for the same JPEG and PNG photos, with Fit and
with Fill; with three photos in a folder named with Cyrillic and CJK letters (a wide PNG, a JPEG
stored turned with EXIF orientation 6, a square JPEG) the saver it writes shows the first photo
with /s and installs itself when started as Install.exe; a truncated JPEG among them is refused
by name, with exit code 1, and no file is left. Photos in the formats Windows decodes (a BMP, a
TIFF stored turned) become pictures through its imaging component, where photoset refuses them
by name."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from harness import config
from harness.case import SAVER, E2ETestCase
from harness.image import colour_distance, decode
from harness.photo_files import bmp, png

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "build"))
from pe_file import PeFile  # noqa: E402  (the build checks' reader of resources)

MAKER = config.EXE.parent / "MakeSaver.exe"
PHOTOSET = config.WORK_DIR.parent.parent / "tools/photoset/photoset"
FOLDER = "C:\\maker\\Фото José 漢字"
RED, GREEN, BLUE = (200, 30, 30), (30, 170, 60), (30, 60, 200)
TOLERANCE = 32


def make_photos(folder):
    """The three photos, in show order, and a truncated JPEG (not among the three)."""
    folder.mkdir(parents=True)
    (folder / "1 wide.png").write_bytes(png(1600, 600, RED))
    # Stored 1200 x 900, green on the left half and blue on the right; EXIF orientation 6 says
    # it is shown turned a quarter clockwise (900 x 1200, green on top).
    subprocess.run([str(config.CONVERT), "-size", "600x900", f"xc:rgb{GREEN}",
                    "-size", "600x900", f"xc:rgb{BLUE}", "+append", "-orient", "RightTop",
                    "-quality", "92", str(folder / "2 turned.jpg")], check=True)
    subprocess.run([str(config.CONVERT), "-size", "800x800", f"xc:rgb{BLUE}", "-quality", "92",
                    str(folder / "3 square.jpg")], check=True)
    whole = (folder / "3 square.jpg").read_bytes()
    (folder.parent / "cut.jpg").write_bytes(whole[:len(whole) // 2])


class MakerCommandLineTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        config.WORK_DIR.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="maker-", dir=config.WORK_DIR))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.start_session(1024, 768)
        self.folder = self.wine.unix_path(FOLDER)
        make_photos(self.folder)
        self.photos = sorted(self.folder.iterdir())
        self.wine.put_file(MAKER, r"C:\maker\MakeSaver.exe")

    def make(self, *arguments):
        """MakeSaver.exe's exit code and output; Windows paths in the arguments."""
        return self.wine.run_tool([r"C:\maker\MakeSaver.exe", *arguments], check=False)

    def windows_path(self, path):
        return "C:\\" + str(path.relative_to(self.wine.drive_c)).replace("/", "\\")

    def test_the_same_bytes_as_photoset(self):
        for mode in ("--fit", "--fill"):
            for name in (None, "Мой закат 夕日"):
                with self.subTest(mode=mode, name=name):
                    naming = ["--name", name] if name else []
                    expected = self.work / "photoset.exe"
                    made = subprocess.run(
                        [str(PHOTOSET), mode, *naming, "--saver", str(config.EXE),
                         "--output", str(expected), *map(str, self.photos)],
                        capture_output=True, text=True, timeout=600)
                    self.assertEqual(made.returncode, 0, made.stderr)
                    code, output = self.make(mode, *naming, "--output", FOLDER + "\\saver.exe",
                                             *map(self.windows_path, self.photos))
                    self.assertEqual(code, 0, output)
                    self.assertIn("make-saver: 3 photos for the show's 19 places", output)
                    written = self.folder / "saver.exe"
                    self.assertEqual(written.read_bytes(), expected.read_bytes(),
                                     "MakeSaver.exe and photoset wrote different savers")
                    written.unlink()

    def test_the_saver_made_shows_the_first_photo_and_installs_itself(self):
        code, output = self.make("--output", FOLDER + "\\Install.exe", FOLDER)
        self.assertEqual(code, 0, output)
        made = self.folder / "Install.exe"
        self.assertTrue(made.is_file())

        # The first photo, 1600 x 600, fitted to the 1024 x 768 screen: 1024 x 384, centred,
        # black above and below.
        self.wine.put_file(made, SAVER)
        self.store_settings(delay=60, scaling=100)
        self.start_program("/s")
        self.wait_for_show_window()

        def problems(shot):
            found = []
            for x, y, colour, what in ((512, 384, RED, "red"), (100, 250, RED, "red"),
                                       (900, 500, RED, "red"), (512, 60, (0, 0, 0), "black"),
                                       (512, 720, (0, 0, 0), "black")):
                if colour_distance(shot.pixel(x, y), colour) > TOLERANCE:
                    found.append(f"({x}, {y}) is {shot.pixel(x, y)}, not {what}")
            return found
        self.wait_for_screen("the wide photo, fitted between black bars", problems)

        process = self.wine.start(FOLDER + "\\Install.exe", cwd=FOLDER)
        installed = self.wine.windows_dir / "quorlix1.scr"
        self.wait_for("quorlix1.scr copied from the saver made",
                      lambda: installed.is_file() and installed.read_bytes() == made.read_bytes())
        self.assertTrue(process.running() or process.wait(0) == 0)

    def test_a_truncated_jpeg_is_refused_by_name_and_no_file_is_left(self):
        cut = self.folder.parent / "cut.jpg"
        code, output = self.make("--output", FOLDER + "\\saver.exe",
                                 *map(self.windows_path, [self.photos[0], cut, self.photos[2]]))
        self.assertEqual(code, 1, output)
        self.assertIn(f'"{self.windows_path(cut)}" is not a readable JPEG', output.encode("latin-1").decode("utf-8"))
        self.assertIn("1 of 3 photos refused; no saver made", output)
        self.assertEqual(sorted(p.name for p in self.folder.iterdir() if p.suffix == ".exe"), [])
        self.assertEqual([p.name for p in self.folder.iterdir() if "partial" in p.name], [])

    def test_formats_windows_decodes_become_pictures(self):
        other = self.folder.parent / "other"
        other.mkdir()
        (other / "1 green.bmp").write_bytes(bmp(800, 400, GREEN))
        # Stored 1200 x 900, red on the left half and blue on the right, shown turned a quarter
        # clockwise (900 x 1200, red on top) as its orientation tag says.
        subprocess.run([str(config.CONVERT), "-size", "600x900", f"xc:rgb{RED}",
                        "-size", "600x900", f"xc:rgb{BLUE}", "+append", "-orient", "RightTop",
                        "-compress", "none", str(other / "2 turned.tif")], check=True)
        photos = sorted(other.iterdir())

        refused = subprocess.run([str(PHOTOSET), "--saver", str(config.EXE), "--output",
                                  str(self.work / "no.exe"), *map(str, photos)],
                                 capture_output=True, text=True, timeout=600)
        self.assertEqual(refused.returncode, 1, refused.stderr)
        self.assertIn(f'"{photos[0]}" is not a JPEG or PNG file (it is a BMP picture)',
                      refused.stderr)
        self.assertFalse((self.work / "no.exe").exists())

        code, output = self.make("--output", FOLDER + "\\other.exe",
                                 self.windows_path(other))
        self.assertEqual(code, 0, output)
        pictures = dict(PeFile((self.folder / "other.exe").read_bytes()).named_resources("JPEG"))
        for name, points in (("A", ((512, 384, GREEN), (512, 60, (0, 0, 0)))),
                             ("B", ((512, 150, RED), (512, 620, BLUE), (60, 384, (0, 0, 0))))):
            path = self.work / f"{name}.jpg"
            path.write_bytes(pictures[name])
            picture = decode(path)
            for x, y, colour in points:
                self.assertLess(colour_distance(picture.pixel(x, y), colour), TOLERANCE,
                                f"picture {name} at ({x}, {y}) is {picture.pixel(x, y)}")


if __name__ == "__main__":
    unittest.main()
