"""The base class of the end-to-end tests: a display and a fresh Wine prefix per test, the program
copied in under a chosen name, waits for states with a generous deadline, and artifacts kept for
a failed test (screenshots and the window list) under the build tree's e2e/artifacts folder."""

import re
import shutil
import time
import unittest

from . import config
from .checks import picture_problems
from .image import Rect
from .layout import picture_rect
from .wine import Prefix
from .xserver import XineramaServer, XServer


def title_of(windows_path):
    """The application's title, which captions its message boxes: the file name without folder
    and extension, every letter after the first in lower case (the first as it is)."""
    name = windows_path.rsplit("\\", 1)[-1].split(".", 1)[0]
    return name[:1] + name[1:].lower()


# The saver's file as the tests start it: a path without "exe" in any case, since such a path
# means install mode.
SAVER = r"C:\saver\quorlix1.scr"
TITLE = title_of(SAVER)
SETTINGS_KEY = r"HKCU\Software\quorlix1"


class Timeout(AssertionError):
    pass


class E2ETestCase(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        missing = config.missing_tools()
        if missing:
            raise AssertionError("the end-to-end tests cannot run:\n  " + "\n  ".join(missing))

    def setUp(self):
        self.x = None
        self.wine = None
        self.shots = []
        self.sessions = 0

    # Session: display and prefix, torn down in reverse order even when the test fails.

    def start_session(self, width=1024, height=768, dpi=96, heads=None):
        """A display of the size and resolution, and a prefix whose programs see that
        resolution (Wine's LogPixels, read by each process as it starts). With heads, a display
        of several monitors instead (XineramaServer), the first of them the primary."""
        self.sessions += 1
        self.shots = []
        self.x = XineramaServer(heads, dpi) if heads else XServer(width, height, dpi)
        self.addCleanup(self.x.stop)
        self.wine = Prefix(self.x.display)
        self.addCleanup(self.wine.shut_down)
        self.addCleanup(self._keep_artifacts_if_failed)
        if dpi != 96:
            self.wine.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", dpi)

    @property
    def screen(self):
        return Rect(0, 0, self.x.width, self.x.height)

    def _failed(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        reports = getattr(result, "failures", []) + getattr(result, "errors", [])
        return any(getattr(test, "test_case", test) is self for test, _ in reports)

    def _keep_artifacts_if_failed(self):
        if not self._failed():
            return
        folder = config.WORK_DIR / "artifacts" / f"{self.id()}-{self.sessions}"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        try:
            self.shots.append(("at-failure", self.x.screenshot()))
            windows = "\n".join(repr(w) + "".join(f"\n    {c!r}" for c in w.children)
                                for w in self.wine.windows() if w.visible)
            (folder / "windows.txt").write_text(windows)
            # The log of a run on a clean machine may be all there is to look at later.
            print(f"\nwindows shown at the failure:\n{windows or '(none)'}")
        except Exception as error:  # the artifacts must not hide the test's own failure
            (folder / "artifact-error.txt").write_text(repr(error))
        for number, (label, shot) in enumerate(self.shots):
            shot.save_png(folder / f"{number:02d}-{label}.png")
        print(f"\nartifacts of the failed test: {folder}")

    def watch_windows(self):
        """Records the windows shown from now on (see WindowWatch.shown)."""
        watch = self.x.watch_windows()
        self.addCleanup(watch.stop)
        return watch

    # Starting the program.

    def store_settings(self, **values):
        """Writes values under the settings key: a number as REG_DWORD, or (type, data)."""
        for name, value in values.items():
            kind, data = value if isinstance(value, tuple) else ("REG_DWORD", value)
            self.wine.reg_add(SETTINGS_KEY, name, kind, data)

    def put_program(self, windows_path=SAVER):
        """Copies the executable under test into the prefix at windows_path."""
        return self.wine.put_file(config.EXE, windows_path)

    def start_program(self, *args, path=SAVER, cwd=None):
        if not self.wine.unix_path(path).exists():
            self.put_program(path)
        return self.wine.start(path, args, cwd=cwd)

    def start_preview_host(self, width=152, height=112, hidden=False):
        """Our stand-in for the display settings (host/preview_host.cpp): the process and the
        handle of its preview area, a child window of width x height."""
        path = r"C:\e2e\preview_host.exe"
        self.wine.put_file(config.PREVIEW_HOST, path)
        args = [str(width), str(height)] + (["hidden"] if hidden else [])
        host = self.wine.start(path, args)
        handle = self.wait_for("the preview host's window handle",
                               lambda: re.match(r"\s*(\d+)\s*$", host.output()))
        return host, int(handle[1])

    # Waiting for states.

    def wait_for(self, description, probe, timeout=None, interval=0.1):
        """Calls probe until it returns something true; returns that. Fails after the deadline
        with the description and the last value seen."""
        deadline = time.monotonic() + (timeout or config.DEADLINE)
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Timeout(f"timed out waiting for {description}; last seen: {value!r}")
            time.sleep(interval)

    def wait_exit(self, process, timeout=None):
        code = process.wait(timeout)
        if code is None:
            self.fail(f"{process.description} still runs after {timeout or config.DEADLINE} s")
        return code

    def assert_exits_with(self, process, expected):
        self.assertEqual(self.wait_exit(process), expected,
                         f"exit code of {process.description}")

    def assert_still_running(self, process, seconds=2.0):
        """The process has not ended within seconds (a negative check: keep it short)."""
        code = process.wait(seconds)
        self.assertIsNone(code, f"{process.description} ended with exit code {code}")

    # Windows, as the Windows side lists them.

    def visible_windows(self, program=SAVER):
        return [w for w in self.wine.windows()
                if w.visible and w.program.lower() == program.lower()]

    def wait_for_window(self, description, predicate, program=SAVER, timeout=None):
        def probe():
            return [w for w in self.visible_windows(program) if predicate(w)]
        return self.wait_for(description, probe, timeout)[0]

    def wait_for_show_window(self, program=SAVER):
        """The show's window: visible and covering the whole screen."""
        return self.wait_for_window("a window covering the screen",
                                    lambda w: w.rect == self.screen, program)

    def wait_for_hidden_pointer(self):
        self.wait_for("the pointer to be hidden",
                      lambda: self.wine.windows() is not None and self.wine.cursor_showing is False)

    def message_boxes(self, title=TITLE, program=SAVER):
        return [w for w in self.visible_windows(program)
                if w.class_name == "#32770" and w.text == title]

    @staticmethod
    def box_message(box):
        """The message of a message box: its static texts that are not empty."""
        return " ".join(c.text for c in box.children if c.class_name == "Static" and c.text)

    def click_button(self, window, text="OK"):
        """Clicks the middle of the window's one button captioned text."""
        buttons = [c for c in window.children if c.class_name == "Button" and c.text == text]
        self.assertEqual(len(buttons), 1, f"one {text!r} button in {window.children}")
        rect = buttons[0].rect
        self.x.click_at((rect.left + rect.right) // 2, (rect.top + rect.bottom) // 2)

    def wait_for_message_box(self, title=TITLE, program=SAVER):
        return self.wait_for(f"a message box titled {title!r}",
                             lambda: self.message_boxes(title, program))[0]

    # Screenshots.

    def screenshot(self, label):
        shot = self.x.screenshot()
        self.shots = self.shots[-5:] + [(label, shot)]
        return shot

    def wait_for_screen(self, description, problems_of, timeout=None):
        """Takes screenshots until problems_of(shot) finds none; fails with the last problems."""
        last = []

        def probe():
            nonlocal last
            shot = self.screenshot(re.sub(r"\W+", "-", description)[:40])
            last = problems_of(shot)
            return shot if not last else None
        try:
            return self.wait_for(description, probe, timeout, interval=0.2)
        except Timeout:
            pass
        self.fail(f"the screen never showed {description}:\n  " + "\n  ".join(last))

    def wait_for_picture(self, name, scaling):
        rect = picture_rect(self.x.width, self.x.height, scaling)
        return self.wait_for_screen(f"picture {name} at {rect}",
                                    lambda shot: picture_problems(shot, rect, name))
