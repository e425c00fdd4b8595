"""One Xvfb display per test (or a display of several monitors: Xephyr's Xinerama heads nested in
an Xvfb): start and stop, screenshots, and real input through XTest."""

import os
import re
import subprocess
import tempfile
import time

from . import config
from .image import Rect, from_xwd


def _start_server(command, env=None):
    """Starts an X server that picks a free display number itself (-displayfd), so parallel tests
    never race for a number; returns the process and its display name."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen([*map(str, command), "-displayfd", str(write_end)],
                               pass_fds=(write_end,), env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                _stop_server(process)
                raise RuntimeError(f"{command[0]} did not start")
            number += chunk
    return process, ":" + number.decode().strip()


def _stop_server(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XServer:
    """An Xvfb server on a display number that the server itself picks as free."""

    def __init__(self, width, height, dpi=96):
        self.width = width
        self.height = height
        self.dpi = dpi
        self._process, self.display = _start_server(
            [config.XVFB, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset",
             "-dpi", dpi])

    def stop(self):
        _stop_server(self._process)

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def screenshot(self):
        """The whole screen as an Image (what a user sees, minus the pointer)."""
        return from_xwd(self.dump())

    def dump(self):
        """The whole screen as an X window dump: quicker than a screenshot, for bursts of them
        taken during a transition and read afterwards (image.from_xwd)."""
        return subprocess.run([str(config.XWD), "-root", "-silent", "-display", self.display],
                              check=True, capture_output=True).stdout

    # Input. xdotool sends XTest events: to the X server they are indistinguishable from a real
    # keyboard and mouse, and Wine turns them into the usual window messages.

    def xdotool(self, *args):
        return subprocess.run([str(config.XDOTOOL), *map(str, args)], env=self.env(),
                              check=True, capture_output=True, text=True).stdout

    def key(self, *names):
        """Presses and releases each key in turn (xdotool names: a, Return, space, alt+F4)."""
        self.xdotool("key", "--clearmodifiers", *names)

    def key_down(self, name):
        self.xdotool("keydown", name)

    def key_up(self, name):
        self.xdotool("keyup", name)

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text)

    def move_mouse(self, x, y):
        self.xdotool("mousemove", x, y)

    def move_mouse_by(self, dx, dy):
        # "--" lets a negative distance through xdotool's option parsing.
        self.xdotool("mousemove_relative", "--", dx, dy)

    def mouse_position(self):
        fields = dict(item.split(":") for item in self.xdotool("getmouselocation").split())
        return int(fields["x"]), int(fields["y"])

    def click(self, button=1):
        self.xdotool("click", button)

    def click_at(self, x, y, button=1):
        self.move_mouse(x, y)
        self.click(button)

    def watch_windows(self):
        """Starts recording which windows get shown (mapped) from now on."""
        return WindowWatch(self)


class XineramaServer(XServer):
    """Several monitors: Xephyr with one Xinerama head per (x, y, width, height) in X's
    coordinates, nested in an Xvfb that holds their windows, and without RandR, so that Wine
    takes its monitors from Xinerama. Head 0 is Windows' primary monitor, at 0, 0 there; the
    others keep their places relative to it (a head left of it gets negative coordinates).
    Screenshots show the whole X screen, every head; width and height are head 0's."""

    def __init__(self, heads, dpi=96):
        right = max(x + width for x, _, width, _ in heads)
        bottom = max(y + height for _, y, _, height in heads)
        self.heads = heads
        self.dpi = dpi
        _, _, self.width, self.height = heads[0]
        self._host, host_display = _start_server(
            [config.XVFB, "-screen", "0", f"{right}x{bottom}x24", "-nolisten", "tcp",
             "-noreset"])
        layout = []
        for x, y, width, height in heads:
            layout += ["-origin", f"{x},{y}", "-screen", f"{width}x{height}"]
        try:
            self._process, self.display = _start_server(
                [config.XEPHYR, *layout, "+xinerama", "-extension", "RANDR", "-nolisten", "tcp",
                 "-noreset", "-dpi", dpi], env=dict(os.environ, DISPLAY=host_display))
        except BaseException:
            _stop_server(self._host)
            raise

    def stop(self):
        super().stop()
        _stop_server(self._host)

    def to_x(self, rect):
        """A rectangle in Windows' screen coordinates as X places it."""
        x, y = self.heads[0][:2]
        return Rect(rect.left + x, rect.top + y, rect.right + x, rect.bottom + y)

    def head_rect(self, number):
        """Head number's rectangle in Windows' screen coordinates."""
        x, y, width, height = self.heads[number]
        x0, y0 = self.heads[0][:2]
        return Rect(x - x0, y - y0, x - x0 + width, y - y0 + height)


class WindowWatch:
    """Records every window shown on the display, however briefly, through xev's report of the
    root window's substructure: a window that a program shows and hides again between two
    looks at the screen is still caught."""

    def __init__(self, xserver):
        self._xserver = xserver
        self._log = tempfile.TemporaryFile()
        self._xev = subprocess.Popen([str(config.XEV), "-root", "-event", "substructure"],
                                     env=xserver.env(), stdout=self._log,
                                     stderr=subprocess.DEVNULL)
        self._ignored = set()
        try:
            self._wait_until_recording()
        except BaseException:
            self.stop()
            raise

    def _wait_until_recording(self):
        """Shows small windows of xev's own until one of them shows up in the recording, which
        proves that the recording has started."""
        deadline = time.monotonic() + config.DEADLINE
        while time.monotonic() < deadline:
            marker = subprocess.Popen([str(config.XEV), "-geometry", "4x4+0+0", "-event",
                                       "structure"], env=self._xserver.env(),
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                      text=True)
            try:
                window = re.search(r"0x[0-9a-f]+", marker.stdout.readline())[0]
                self._ignored.add(window)
                seen_by = time.monotonic() + 2
                while time.monotonic() < seen_by:
                    if window in self._map_notifications():
                        return
                    time.sleep(0.05)
            finally:
                marker.terminate()
                marker.wait()
                marker.stdout.close()
        raise RuntimeError("xev records no windows")

    def _map_notifications(self):
        self._log.seek(0)
        text = self._log.read().decode("latin-1")
        return re.findall(r"MapNotify event.*\n\s*event 0x[0-9a-f]+, window (0x[0-9a-f]+)", text)

    def shown(self):
        """X ids of the windows shown since the recording started (the marker left out)."""
        return [window for window in self._map_notifications() if window not in self._ignored]

    def stop(self):
        if self._xev.poll() is None:
            self._xev.terminate()
            self._xev.wait()
            self._log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()
