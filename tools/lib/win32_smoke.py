"""The smoke cases of tools/try-win32: the 32-bit build under 32-bit Wine in an i386 chroot.

tools/try-win32 makes the chroot, mounts it and registers the emulation; this program makes the
chroot's Wine prefix once (--prepare), and runs the cases in a copy of it, on an Xvfb of the host,
driven from the host with the end-to-end tests' harness. Every Windows program here runs under CPU
emulation: starting one takes minutes, so the cases share one Wine session (a persistent server
whose desktop and services stay up between the cases), read the registry from the files the
server writes rather than through reg.exe, and ask Wine for its window list only where a window's
controls must be found. The Wine server itself, which every program asks for nearly everything,
is the host's own of the same Wine version, running natively (see HostServer). One line per case
on stdout; exit status 1 when a case failed.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parents[2]
E2E_DIR = REPO_ROOT / "tests" / "e2e"
# A Wine session under emulation takes many minutes to show its first window: deadlines for waits
# are long (a slow machine makes the run slower, never red).
os.environ.setdefault("E2E_DEADLINE", "2400")
os.environ.setdefault("E2E_WORK_DIR", str(REPO_ROOT / "build" / "try-win32"))
os.environ.setdefault("PYTHONDONTWRITEBYTECODE", "1")
sys.dont_write_bytecode = True
sys.path.insert(0, str(E2E_DIR))

from harness import config  # noqa: E402
from harness.case import SAVER, E2ETestCase  # noqa: E402
from harness.layout import picture_rect  # noqa: E402
from harness.wine import DLL_OVERRIDES, TEMPLATE_SETTINGS, Prefix, WineProcess, \
    copy_prefix, remove_server_folder  # noqa: E402
from harness.xserver import XServer  # noqa: E402
from test_install import CONFIRMATION, DESKTOP_KEY, INSTALLER, boot_section  # noqa: E402

# Where the prefixes lie in the chroot.
TEMPLATE = "wine/template"
RUN_PREFIX = "wine/run"
# The host's Wine server: 64-bit, it serves 32-bit programs in a prefix marked 32-bit. It runs in
# the chroot from a folder of its own there, with the host's loader and C library.
HOST_SERVER = Path("/usr/lib/wine/wineserver64")
HOST_LOADER = Path("/lib64/ld-linux-x86-64.so.2")
HOST_SERVER_FILES = (HOST_SERVER, HOST_LOADER, Path("/lib/x86_64-linux-gnu/libc.so.6"))
HOST_SERVER_FOLDER = "host-wineserver"
# The first line of a 32-bit prefix's system.reg: a server that finds no registry makes one of
# its own kind, and a 64-bit server's would be 64-bit.
WIN32_REGISTRY_HEADER = "WINE REGISTRY Version 2\n#arch=win32\n"
# What the programs of a run print, one file each (numbered in starting order).
LOG_DIR = config.WORK_DIR / "logs"
# The screen of the run, and the settings the show finds: a scale below 100 puts picture "a" at
# (100, 60), 600 x 450, so its edges and the black around it are checked too; an interval of a
# minute keeps it there while the emulated show is looked at, then picture "b" follows.
SCREEN = (800, 600)
SHOW_SETTINGS = {"delay": 60, "scaling": 75}
# What the settings case types, and what the boxes show before (the settings above).
TYPED = {"delay": 7, "scaling": 80}
# Seconds between two looks at a state: each look is a screenshot check or a Wine process, and
# the emulated programs need the machine's cores more than the waits do.
POLL_SECONDS = 3
# Wine's trace channels for the emulated programs (their output is in LOG_DIR): none unless asked
# for, e.g. TRY_WIN32_WINEDEBUG=+timestamp,+loaddll,+service to see a session that hangs.
WINEDEBUG = os.environ.get("TRY_WIN32_WINEDEBUG", "-all")
# Services that Wine starts with every session and the saver never uses: the event log, the
# mount manager, the network drivers, plug and play, and the HID and USB bus drivers. Under
# emulation each is a Wine process that takes minutes to start; a run's copy of the prefix has
# them switched off (start type 4, disabled), and the drivers' host, which the session's start
# also asks for the bus drivers, is not started at all: the session comes up with the service
# manager and the desktop.
SERVICES_OFF = ("EventLog", "MountMgr", "NDIS", "nsiproxy", "PlugPlay", "winebus", "wineusb")
RUN_DLL_OVERRIDES = f"{DLL_OVERRIDES};winedevice.exe=d"
# Longest reason on a FAIL line (the screenshots of a failed case are kept besides).
REASON_LENGTH = 400


# ---------------------------------------------------------------------------------------------
# The registry as the Wine server saves it
# ---------------------------------------------------------------------------------------------

def _reg_key_name(key):
    """A key of HKCU as a section name of user.reg: without the hive, backslashes doubled."""
    return re.sub(r"^HKCU\\", "", key).replace("\\", "\\\\")


def append_registry_values(reg_file, key, values):
    """Adds values ({name: (type, data)}, REG_DWORD or REG_SZ) under an HKCU key to user.reg of
    a prefix whose server is not running (the server reads the file when it starts)."""
    lines = [f"\n[{_reg_key_name(key)}] {int(time.time())}\n"]
    for name, (kind, data) in values.items():
        if kind == "REG_DWORD":
            lines.append(f'"{name}"=dword:{int(data) & 0xFFFFFFFF:08x}\n')
        elif kind == "REG_SZ":
            escaped = str(data).replace("\\", "\\\\").replace('"', '\\"')
            lines.append(f'"{name}"="{escaped}"\n')
        else:
            raise ValueError(f"{kind} values are not written here")
    with open(reg_file, "a", encoding="latin-1") as file:
        file.writelines(lines)


def disable_services(reg_file, names):
    """Sets the start type of each named service to 4 (disabled) in system.reg of a prefix whose
    server is not running; fails when a service is not there."""
    text = reg_file.read_text(encoding="latin-1")
    for name in names:
        section = re.compile(r"(^\[System\\\\CurrentControlSet\\\\Services\\\\" +
                             re.escape(name) + r"\][^\n]*\n(?:(?!\[)[^\n]*\n)*?)"
                             r'"Start"=dword:[0-9a-f]{8}', re.M | re.I)
        text, found = section.subn(r'\1"Start"=dword:00000004', text)
        if found != 1:
            raise RuntimeError(f"the service {name} is not in {reg_file}")
    reg_file.write_text(text, encoding="latin-1")


def saved_registry_values(reg_file, key):
    """{name: (type, data text)} of an HKCU key as the server last saved user.reg, in the form
    reg query prints (REG_DWORD as 0x..), or None without the key. The server saves a changed
    registry within about 30 seconds."""
    try:
        text = reg_file.read_text(encoding="latin-1")
    except FileNotFoundError:
        return None
    section = re.search(r"^\[" + re.escape(_reg_key_name(key)) + r"\][^\n]*\n(.*?)(?=^\[|\Z)",
                        text, re.M | re.S | re.I)
    if not section:
        return None
    values = {}
    for match in re.finditer(r'^"((?:[^"\\]|\\.)*)"=(dword:([0-9a-f]{8})|"((?:[^"\\]|\\.)*)")$',
                             section[1], re.M):
        name = re.sub(r"\\(.)", r"\1", match[1])
        if match[3] is not None:
            values[name] = ("REG_DWORD", hex(int(match[3], 16)))
        else:
            values[name] = ("REG_SZ", re.sub(r"\\(.)", r"\1", match[4]))
    return values


# ---------------------------------------------------------------------------------------------
# Wine in the chroot
# ---------------------------------------------------------------------------------------------

def chroot_command(root, prefix, args, display=None, cwd="/", overrides=DLL_OVERRIDES):
    """A command line that runs args in the chroot with Wine's settings, at the lowest priority."""
    env = [f"WINEPREFIX={prefix}", f"WINEDEBUG={WINEDEBUG}", f"WINEDLLOVERRIDES={overrides}",
           "HOME=/root", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"]
    if display:
        env.append(f"DISPLAY={display}")
    return ["nice", "-n", "19", "chroot", str(root), "/usr/bin/env", "-i", "-C", cwd, *env,
            *map(str, args)]


def host_server_usable(root):
    """The reason the host's server cannot serve the chroot's Wine, or None. Server and programs
    speak a protocol of their exact version."""
    if not HOST_SERVER.is_file():
        return f"{HOST_SERVER} is missing"
    host = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "wine64"],
                          capture_output=True, text=True).stdout.strip()
    chroot = chroot_wine_version(root)
    if host != chroot:
        return f"the host's wine64 is {host or 'not installed'}, the chroot's wine32 {chroot}"
    return None


class HostServer:
    """The host's native Wine server for one prefix in the chroot. Every Wine program asks its
    server for nearly everything (handles, windows, messages, the registry); served by an
    emulated server, each request waits for emulated code on both ends. The server also opens
    files by the names its programs give (their Windows folder, Wine's own DLLs), so it runs in
    the chroot too, with a copy of the host's loader and C library beside it: a 64-bit program,
    which the emulation's binfmt entry leaves to the host's processor."""

    def __init__(self, root, wineprefix, persistent, log_path):
        self.root = Path(root)
        self.wineprefix = wineprefix
        self.prefix = self.root / wineprefix.lstrip("/")
        self.persistent = persistent
        self.log_path = log_path
        self.popen = None

    def start(self):
        folder = self.root / HOST_SERVER_FOLDER
        folder.mkdir(exist_ok=True)
        for file in HOST_SERVER_FILES:
            shutil.copy(file, folder / file.name)
        inner = f"/{HOST_SERVER_FOLDER}"
        (self.prefix / "wineserver").unlink(missing_ok=True)
        self.log_path.parent.mkdir(parents=True, exist_ok=True)
        with open(self.log_path, "wb") as log:
            self.popen = subprocess.Popen(
                [shutil.which("chroot"), str(self.root), f"{inner}/{HOST_LOADER.name}",
                 "--library-path", inner,
                 f"{inner}/{HOST_SERVER.name}", "--foreground",
                 *(["--persistent"] if self.persistent else [])],
                env={"WINEPREFIX": self.wineprefix, "PATH": "/usr/bin:/bin"},
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        Session.servers.append(self)
        deadline = time.monotonic() + 60
        while not self._socket():
            if self.popen.poll() is not None:
                raise RuntimeError(f"the host's Wine server ended with exit code "
                                   f"{self.popen.returncode} (its output: {self.log_path})")
            if time.monotonic() > deadline:
                raise RuntimeError(f"the host's Wine server made no socket in 60 s "
                                   f"(its output: {self.log_path})")
            time.sleep(0.2)

    def _socket(self):
        try:
            folder = (self.prefix / "wineserver").read_text(encoding="latin-1").strip()
        except FileNotFoundError:
            return None
        return next((self.root / "tmp" / folder).glob("server-*/socket"), None)

    def wait(self, timeout=None):
        """Waits for the server's end: a server that is not persistent ends a few seconds after
        its last program."""
        self.popen.wait(timeout=timeout)

    def kill(self):
        """Ends the server at once (the run was interrupted)."""
        if self.popen is not None:
            self.popen.kill()

    def stop(self):
        """Ends the server, which ends the prefix's programs, and removes its socket folder."""
        if self.popen is None:
            return
        if self.popen.poll() is None:
            # What "wineserver -k" sends: the server ends its programs, then itself.
            self.popen.send_signal(signal.SIGINT)
            try:
                self.popen.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.popen.kill()
                self.popen.wait()
        remove_server_folder(self.prefix, self.root / "tmp")


class ChrootPrefix(Prefix):
    """A Wine prefix inside the chroot, for the harness's test cases: the same interface as the
    wine64 prefixes of the end-to-end tests, its programs started by the chroot's 32-bit Wine.
    wineprefix is its path in the chroot. Helper programs given by their host path are copied
    into the prefix under C:\\e2e."""

    def __init__(self, root, wineprefix, display, server=None):
        self.root = Path(root)
        self.path = self.root / wineprefix.lstrip("/")
        self.wineprefix = wineprefix
        self.display = display
        self.server = server
        self.processes = []
        self.cursor_showing = None

    def command(self, args, cwd=None):
        inner_cwd = "/" + str(self.unix_path(cwd or "C:").relative_to(self.root))
        return chroot_command(self.root, self.wineprefix, args, self.display, inner_cwd,
                              RUN_DLL_OVERRIDES)

    def _windows_program(self, program):
        if isinstance(program, Path):
            windows_path = "C:\\e2e\\" + program.name
            target = self.unix_path(windows_path)
            if not target.exists():
                self.put_file(program, windows_path)
            return windows_path
        return str(program)

    def start(self, windows_path, args=(), cwd=None):
        LOG_DIR.mkdir(parents=True, exist_ok=True)
        log_path = LOG_DIR / f"{len(self.processes)}.log"
        with open(log_path, "wb") as log:
            popen = subprocess.Popen(self.command(["wine", windows_path, *args], cwd),
                                     stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT)
        process = WineProcess(popen, " ".join([windows_path, *args]), log_path)
        self.processes.append(process)
        return process

    def run_tool(self, args, timeout=None, check=True):
        program, *rest = args
        with tempfile.TemporaryFile() as output:
            code = subprocess.run(self.command(["wine", self._windows_program(program), *rest]),
                                  stdin=subprocess.DEVNULL, stdout=output,
                                  stderr=subprocess.STDOUT,
                                  timeout=timeout or config.DEADLINE).returncode
            output.seek(0)
            text = output.read().decode("latin-1")
        if check and code != 0:
            raise RuntimeError(f"{args} ended with exit code {code}: {text}")
        return text if check else (code, text)

    def reg_values(self, key):
        return saved_registry_values(self.path / "user.reg", key)

    def start_server(self):
        """A persistent server: the desktop and services it starts with the first program stay
        up for the next ones."""
        if self.server:
            self.server.start()
        else:
            subprocess.run(self.command(["wineserver", "-p"]), check=True)

    def shut_down(self):
        if self.server:
            self.server.stop()
        else:
            subprocess.run(self.command(["wineserver", "-k"]), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        for process in self.processes:
            if process.wait(timeout=60) is None:
                process.popen.kill()
                process.popen.wait()
        if not self.server:
            subprocess.run(self.command(["wineserver", "-w"]), timeout=600)


def chroot_processes(root, name):
    """Process ids whose root folder is the chroot and whose command line contains name."""
    root = os.path.realpath(root)
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if os.readlink(entry / "root") != root:
                continue
            if name in (entry / "cmdline").read_bytes().decode("latin-1"):
                found.append(int(entry.name))
        except OSError:
            continue  # ended meanwhile, or not ours to read
    return found


def bring_session_up(prefix, window_list):
    """Starts the session as a desktop has it before a saver starts: the desktop process
    (started by the first program that asks for the desktop window) and the session's start-up
    (wineboot --init, started by the session's first program, which starts Wine's services).
    Under emulation the start-up takes minutes, and a program that opens a window before it
    has ended loses its activation to the desktop when that appears; a show takes that as the
    user's return and ends."""
    start = time.monotonic()
    first = prefix.start(prefix._windows_program(window_list))
    if first.wait() != 0:
        raise RuntimeError(f"the session's first program ended with exit code {first.wait(0)} "
                           f"(its output: {first.log_path})")
    deadline = time.monotonic() + config.DEADLINE
    while chroot_processes(prefix.root, "wineboot"):
        if time.monotonic() > deadline:
            raise RuntimeError(f"Wine's session start-up still runs after {config.DEADLINE} s")
        time.sleep(POLL_SECONDS)
    print(f"try-win32: {time.strftime('%H:%M:%S')} the Wine session is up "
          f"({time.monotonic() - start:.0f} s)", file=sys.stderr, flush=True)


def chroot_wine_version(root):
    status = (Path(root) / "var/lib/dpkg/status").read_text(encoding="utf-8", errors="replace")
    match = re.search(r"^Package: wine32\n(?:[^\n]+\n)*?Version: (\S+)", status, re.M)
    if not match:
        raise RuntimeError(f"wine32 is not installed in {root}")
    return match[1]


def prepare_template(root, emulator, host_server):
    """The booted template prefix, made once per Wine version, settings and emulator (a boot
    under an emulator that failed it may have left a broken prefix). Wine's first boot
    under emulation outlasts wineboot's own wait (it gives up after 5 minutes with exit code 53
    and goes on in the background): the server's end marks the boot's end."""
    root = Path(root)
    template = root / TEMPLATE
    stamp = template / ".try-win32-stamp"
    emulator_stamp = Path(f"{emulator}.stamp")
    emulator_build = emulator_stamp.read_text() if emulator_stamp.exists() else str(emulator)
    wanted = (f"wine32 {chroot_wine_version(root)} {DLL_OVERRIDES} {TEMPLATE_SETTINGS} | "
              f"{emulator_build}")
    if stamp.exists() and stamp.read_text() == wanted:
        return
    building = root / "wine" / "building"
    wineprefix = "/wine/building"
    shutil.rmtree(template, ignore_errors=True)
    shutil.rmtree(building, ignore_errors=True)
    building.mkdir(parents=True)
    start = time.monotonic()
    print("try-win32: booting the 32-bit Wine prefix (under emulation: 13 minutes here)",
          file=sys.stderr, flush=True)
    server = None
    if host_server:
        (building / "system.reg").write_text(WIN32_REGISTRY_HEADER, encoding="latin-1")
        server = HostServer(root, wineprefix, persistent=False,
                            log_path=config.WORK_DIR / "boot-server.log")
        server.start()
    boot_log = config.WORK_DIR / "boot.log"
    try:
        with open(boot_log, "wb") as log:
            boot = subprocess.run(chroot_command(root, wineprefix,
                                                 ["wine", "wineboot", "--init"]),
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        if server:
            server.wait()
        else:
            subprocess.run(chroot_command(root, wineprefix, ["wineserver", "-w"]), check=True)
    finally:
        if server:
            server.stop()
    if not (building / "user.reg").exists() or not (building / "drive_c/windows").is_dir():
        raise RuntimeError(f"wineboot (exit code {boot.returncode}) made no registry or "
                           f"Windows folder in {building} (its output: {boot_log})")
    for key, name, kind, data in TEMPLATE_SETTINGS:
        append_registry_values(building / "user.reg", key, {name: (kind, data)})
    (building / ".try-win32-stamp").write_text(wanted)
    building.rename(template)
    print(f"try-win32: prefix booted in {time.monotonic() - start:.0f} s (wineboot exit code "
          f"{boot.returncode})", file=sys.stderr, flush=True)


# ---------------------------------------------------------------------------------------------
# The cases
# ---------------------------------------------------------------------------------------------

class Session:
    """The one display and Wine session that the cases share."""

    x = None
    wine = None
    # The host's servers that run (the boot's, or the cases'), ended at once on interruption.
    servers = []


class Win32SmokeTest(E2ETestCase):
    """Each case's docstring is its line in the report."""

    @classmethod
    def setUpClass(cls):
        pass  # the tools are checked by tools/try-win32; the wine64 helpers are not used

    def start_session(self, width=SCREEN[0], height=SCREEN[1]):
        self.x, self.wine = Session.x, Session.wine
        self.addCleanup(self._end_own_processes, len(self.wine.processes))
        self.addCleanup(self._keep_screenshots_if_failed)

    def _end_own_processes(self, first):
        """Ends what a failed case left running, so the next case starts on a clear screen."""
        for process in self.wine.processes[first:]:
            if process.running():
                process.popen.kill()
                process.popen.wait()

    def _keep_screenshots_if_failed(self):
        """The last screenshots and one at the failure (no window list: under emulation that
        could take minutes of a session that may be stuck)."""
        if not self._failed():
            return
        folder = config.WORK_DIR / "artifacts" / self._testMethodName
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        self.shots.append(("at-failure", self.x.screenshot()))
        for number, (label, shot) in enumerate(self.shots):
            shot.save_png(folder / f"{number:02d}-{label}.png")
        print(f"try-win32: screenshots of the failed case: {folder}", file=sys.stderr, flush=True)

    def wait_for(self, description, probe, timeout=None, interval=POLL_SECONDS):
        return super().wait_for(description, probe, timeout, max(interval, POLL_SECONDS))

    def x_windows(self, title):
        """X windows of that title on the display (Wine names a top-level window's X window
        after its title): found without starting a Wine process."""
        try:
            return self.x.xdotool("search", "--onlyvisible", "--name", f"^{title}$").split()
        except subprocess.CalledProcessError:
            return []

    def x_geometry(self, window):
        fields = dict(re.findall(r"(\w+)=(-?\d+)", self.x.xdotool(
            "getwindowgeometry", "--shell", window)))
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def wait_for_x_window(self, title):
        return self.wait_for(f'the window "{title}" on the display',
                             lambda: self.x_windows(title))[0]

    def wait_for_saved_values(self, key, wanted):
        """Waits until the saved registry has the wanted values under key."""
        def probe():
            values = self.wine.reg_values(key) or {}
            return all(values.get(name) == value for name, value in wanted.items())
        self.wait_for(f"{wanted} under {key} in the saved registry", probe)

    def test_show(self):
        """show /s"""
        self.start_session()
        rect = picture_rect(*SCREEN, SHOW_SETTINGS["scaling"])
        process = self.start_program("/s")
        self.wait_for_screen(f"picture a at {rect}", self.picture_problems(rect, process, "a"))
        self.assertTrue(process.running(), "the show ended without input")
        # After the interval the show wipes picture a away and shows the next one.
        self.wait_for_screen(f"picture b at {rect} after the interval",
                             self.picture_problems(rect, process, "b"))
        self.assertTrue(process.running(), "the show ended without input")
        self.x.key("a")
        self.assert_exits_with(process, 0)
        self.show_line = f"show /s: picture a at {rect} on {SCREEN[0]}x{SCREEN[1]}, then " \
            "picture b, a key ends it with 0"

    def picture_problems(self, rect, process, name):
        """The screen's problems; fails at once when the show has ended instead of waiting for
        a picture that cannot come."""
        from harness.checks import picture_problems

        def problems(shot):
            if not process.running():
                self.fail(f"the show ended with exit code {process.wait(0)} before it showed "
                          f"picture {name}")
            return picture_problems(shot, rect, name)
        return problems

    def test_settings(self):
        """settings /c"""
        self.start_session()
        process = self.start_program("/c")
        self.wait_for_x_window("Settings")
        shown = [str(SHOW_SETTINGS["delay"]), str(SHOW_SETTINGS["scaling"])]
        window = self.wait_for_window('the window "Settings" with its two boxes',
                                      lambda w: w.text == "Settings" and len(self.boxes(w)) == 2)
        interval_box, scale_box = self.boxes(window)
        self.assertEqual([interval_box.text, scale_box.text], shown,
                         "the boxes do not show the stored settings")
        for box, value in ((interval_box, TYPED["delay"]), (scale_box, TYPED["scaling"])):
            # A click into a box empties it.
            self.x.click_at((box.rect.left + box.rect.right) // 2,
                            (box.rect.top + box.rect.bottom) // 2)
            self.x.type_text(str(value))
        self.click_button(window)
        self.assert_exits_with(process, 0)
        self.wait_for_saved_values(r"HKCU\Software\quorlix1",
                                   {name: ("REG_DWORD", hex(value))
                                    for name, value in TYPED.items()})
        self.settings_line = f"settings /c: showed {shown}, typed {list(TYPED.values())}, " \
            "OK stored them"

    @staticmethod
    def boxes(window):
        return sorted((c for c in window.children if c.class_name.lower() == "edit"),
                      key=lambda c: c.rect.top)

    def test_install(self):
        """install Install.exe"""
        self.start_session()
        process = self.start_program(path=INSTALLER, cwd=r"C:\inst")
        x_window = self.wait_for_x_window("Install")
        installed = self.wine.windows_dir / "quorlix1.scr"
        self.wait_for(f"{installed} to be written", lambda: installed.is_file())
        self.assertEqual(installed.read_bytes(), config.EXE.read_bytes(),
                         "quorlix1.scr is not a byte-for-byte copy of Install.exe")
        self.assertEqual(boot_section(self.wine).get("scrnsave.exe"), "quorlix1.scr",
                         "SCRNSAVE.EXE in [boot] of system.ini")
        self.wait_for_saved_values(DESKTOP_KEY, {"ScreenSaveActive": ("REG_SZ", "1")})
        kind, path = self.wine.reg_values(DESKTOP_KEY).get("SCRNSAVE.EXE", (None, ""))
        self.assertEqual((kind, path.lower()), ("REG_SZ", r"c:\windows\quorlix1.scr"),
                         "SCRNSAVE.EXE of the current user's desktop settings")
        # Return presses OK (it has the focus); the pointer over the window gives it the keys.
        left, top, width, height = self.x_geometry(x_window)
        self.x.move_mouse(left + width // 2, top + height // 4)
        self.x.key("Return")
        self.assert_exits_with(process, 0)
        self.install_line = "install: C:\\windows\\quorlix1.scr copied, system.ini [boot] and " \
            "HKCU\\Control Panel\\Desktop SCRNSAVE.EXE set, OK ends it with 0"


class LineResult(unittest.TestResult):
    """Prints one line per case: "pass <what was shown>" or "FAIL <case>: <why>"."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.started = 0.0

    def startTest(self, test):
        super().startTest(test)
        self.started = time.monotonic()
        print(f"try-win32: {time.strftime('%H:%M:%S')} {test.shortDescription()}",
              file=sys.stderr, flush=True)

    def _elapsed(self):
        return f"{time.monotonic() - self.started:.0f} s"

    def addSuccess(self, test):
        super().addSuccess(test)
        name = test._testMethodName.removeprefix("test_")
        line = getattr(test, f"{name}_line", test.shortDescription())
        print(f"pass {line} ({self._elapsed()})", flush=True)

    def _fail(self, test, error):
        exception = error[1]
        reason = " ".join(str(exception).split()) or type(exception).__name__
        if len(reason) > REASON_LENGTH:
            reason = reason[:REASON_LENGTH - 3] + "..."
        print(f"FAIL {test.shortDescription()}: {reason} ({self._elapsed()})", flush=True)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._fail(test, err)

    def addError(self, test, err):
        super().addError(test, err)
        self._fail(test, err)


def run_cases(root, exe, host_server):
    # Picture "a" and its expected rectangle need the settings from the start: written into the
    # copy's registry before its server reads it.
    copy = Path(root) / RUN_PREFIX
    shutil.rmtree(LOG_DIR, ignore_errors=True)
    shutil.rmtree(copy, ignore_errors=True)
    copy_prefix(Path(root) / TEMPLATE, copy)
    append_registry_values(copy / "user.reg", r"HKCU\Software\quorlix1",
                           {name: ("REG_DWORD", value) for name, value in SHOW_SETTINGS.items()})
    disable_services(copy / "system.reg", SERVICES_OFF)
    Session.x = XServer(*SCREEN)
    server = HostServer(root, f"/{RUN_PREFIX}", persistent=True,
                        log_path=LOG_DIR / "server.log") if host_server else None
    Session.wine = ChrootPrefix(root, f"/{RUN_PREFIX}", Session.x.display, server)
    try:
        Session.wine.put_file(exe, SAVER)
        Session.wine.put_file(exe, INSTALLER)
        Session.wine.start_server()
        bring_session_up(Session.wine, config.WINDOW_LIST)
        suite = unittest.TestSuite(Win32SmokeTest(name)
                                   for name in ("test_show", "test_settings", "test_install"))
        result = LineResult()
        suite.run(result)
        return result.wasSuccessful()
    finally:
        Session.wine.shut_down()
        Session.x.stop()


def stop_on_signal(number, frame):
    """Interrupted: the display goes at once; tools/try-win32 ends what runs in the chroot (a
    clean Wine shut-down under emulation could take many minutes)."""
    if Session.x is not None:
        Session.x.stop()
    for server in Session.servers:
        server.kill()
    os._exit(128 + number)


def main():
    signal.signal(signal.SIGTERM, stop_on_signal)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True, type=Path, help="the i386 chroot")
    parser.add_argument("--exe", required=True, type=Path, help="the 32-bit Install.exe")
    parser.add_argument("--window-list", required=True, type=Path,
                        help="the 32-bit build of tests/e2e/host/window_list.cpp")
    parser.add_argument("--emulator", required=True, type=Path,
                        help="the i386 emulator (its build stamp lies beside it)")
    parser.add_argument("--prepare", action="store_true",
                        help="only make the template prefix")
    args = parser.parse_args()
    config.EXE = args.exe
    config.WINDOW_LIST = args.window_list
    unusable = host_server_usable(args.root)
    if unusable:
        print(f"try-win32: the programs' Wine server is the chroot's, emulated: {unusable}",
              file=sys.stderr, flush=True)
    prepare_template(args.root, args.emulator, not unusable)
    if args.prepare:
        return 0
    return 0 if run_cases(args.root, args.exe, not unusable) else 1


if __name__ == "__main__":
    sys.exit(main())
