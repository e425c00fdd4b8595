"""tools/run without a display: it runs the show in an Xvfb and a Wine prefix of its own with the
interval stored as 3 seconds, takes screenshots, and ends by printing the path of one contact sheet
whose frames show the show's pictures (not a black or empty screen)."""

import os
import subprocess
import unittest
from pathlib import Path

from harness import config
from harness.image import decode


def coloured_pixels(image, stride=5):
    """How many of every stride-th pixel have a colour: the sheet's background and labels are
    grey, so only the pictures in its frames have any."""
    rgb = image.rgb
    return sum(1 for i in range(0, len(rgb) - 2, 3 * stride)
               if max(rgb[i:i + 3]) - min(rgb[i:i + 3]) > 40)


class RunToolTest(unittest.TestCase):
    def test_without_a_display_it_prints_a_contact_sheet_of_the_show(self):
        work = config.WORK_DIR / "run-tool"
        environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
        # Long enough for the show to start and show its first picture on a loaded machine.
        environment.update(SAVER_RUN_SECONDS="20", SAVER_RUN_DIR=str(work / "run"),
                           SAVER_RUN_PREFIX=str(work / "prefix"))
        run = subprocess.run([str(config.SOURCE_DIR / "tools" / "run")], env=environment,
                             capture_output=True, text=True, timeout=800)
        self.assertEqual(run.returncode, 0, f"tools/run failed:\n{run.stderr[-4000:]}")
        lines = run.stdout.splitlines()
        self.assertEqual(len(lines), 1, f"one line, the contact sheet, on stdout: {run.stdout!r}")
        sheet = Path(lines[0])
        self.assertEqual(sheet.suffix, ".png")
        self.assertTrue(sheet.is_file(), f"{sheet} does not exist")
        image = decode(sheet)
        self.assertGreater(coloured_pixels(image), 1000,
                           f"the frames of {sheet} show no picture; tools/run said:\n{run.stderr}")


if __name__ == "__main__":
    unittest.main()
