"""Wine prefixes for the tests: one template per build tree, a fresh copy per test.

Making a prefix (wineboot) takes many seconds; copying one takes a fraction of one, because the
large folders of Wine's own programs and libraries, which nothing under test writes, are hard
links into the template. Everything else (registry files, ini files, user folders) is a real copy,
so a test's writes never reach the template or another test.
"""

import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from . import config
from .image import Rect

# No Mono or Gecko installer dialogs, and no menu entries or file associations in $HOME.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"
# Settings of the template prefix: (key, value name, type, data).
TEMPLATE_SETTINGS = (
    # A crash must end the process (and fail the test), not wait in Wine's crash dialog.
    (r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", "REG_DWORD", "0"),
    # There is no window manager on the test displays: Wine handles the windows itself, as
    # Windows does, instead of waiting up to two seconds for a window manager that never
    # answers each time a window hides.
    (r"HKCU\Software\Wine\X11 Driver", "Managed", "REG_SZ", "N"),
)
# Folders of the Windows directory that are hard-linked rather than copied (read-only to tests).
LINKED_FOLDERS = {"system32", "syswow64", "winsxs"}

# What glibc's loader prints when it aborts a Wine process that has already done its work.
LOADER_EXIT_ASSERTION = "Inconsistency detected by ld.so: dl-fini.c"


def _wine_env(prefix, display=None):
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEARCH="win64",
               WINEDLLOVERRIDES=DLL_OVERRIDES)
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def _wine_version():
    return subprocess.run([str(config.WINE64), "--version"], capture_output=True,
                          text=True, check=True).stdout.strip()


def template_prefix():
    """The build tree's template prefix, made on first use (one maker at a time)."""
    template = config.WORK_DIR / "wine-template"
    stamp = template / ".e2e-stamp"
    wanted = f"{_wine_version()} {DLL_OVERRIDES} {TEMPLATE_SETTINGS}"
    config.WORK_DIR.mkdir(parents=True, exist_ok=True)
    with open(config.WORK_DIR / "wine-template.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if stamp.exists() and stamp.read_text() == wanted:
            return template
        shutil.rmtree(template, ignore_errors=True)
        building = Path(tempfile.mkdtemp(prefix="wine-template-", dir=config.WORK_DIR))
        env = _wine_env(building)
        subprocess.run([str(config.WINE64), "wineboot", "-i"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for key, name, kind, data in TEMPLATE_SETTINGS:
            subprocess.run([str(config.WINE64), "reg", "add", key, "/v", name, "/t", kind,
                            "/d", data, "/f"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([str(config.WINESERVER), "-w"], env=env, check=True)
        remove_server_folder(building)
        (building / "wineserver").unlink(missing_ok=True)
        (building / ".e2e-stamp").write_text(wanted)
        building.rename(template)
        return template


def remove_server_folder(prefix, tmp=Path("/tmp")):
    """Removes the folder of an ended server's socket. Debian's Wine makes it under /tmp with a
    name of its own and writes that name into the prefix's "wineserver" file; the folder
    outlives the server, and every prefix would leave one."""
    try:
        name = (prefix / "wineserver").read_text(encoding="latin-1").strip()
    except FileNotFoundError:
        return
    if re.fullmatch(r"wine-\w+", name):
        shutil.rmtree(tmp / name, ignore_errors=True)


def _copy(sources, target, link=False):
    if sources:
        subprocess.run(["cp", "-al" if link else "-a", *map(str, sources), str(target)],
                       check=True)


def copy_prefix(template, target):
    """A fresh prefix at target with the template's contents."""
    target.mkdir()
    _copy([p for p in template.iterdir() if p.name not in ("drive_c", "wineserver")], target)
    (target / "drive_c").mkdir()
    _copy([p for p in (template / "drive_c").iterdir() if p.name != "windows"],
          target / "drive_c")
    windows = template / "drive_c" / "windows"
    (target / "drive_c" / "windows").mkdir()
    _copy([p for p in windows.iterdir() if p.name not in LINKED_FOLDERS],
          target / "drive_c" / "windows")
    _copy([p for p in windows.iterdir() if p.name in LINKED_FOLDERS],
          target / "drive_c" / "windows", link=True)


class Window:
    """A window as the Windows side sees it (one line of the window_list helper)."""

    def __init__(self, fields, children=None):
        self.handle = int(fields[1])
        self.visible = fields[3] == "1"
        self.rect = Rect(*map(int, fields[4:8]))
        self.client = Rect(*map(int, fields[8:12]))
        self.class_name = fields[12]
        self.text = _unescape(fields[13])
        # The owning program's Windows path (top-level windows only), which the helper writes
        # in UTF-8 (its output is read byte for byte as Latin-1).
        self.program = (_unescape(fields[14]).encode("latin-1").decode("utf-8", "replace")
                        if len(fields) > 14 else "")
        self.children = children if children is not None else []

    def __repr__(self):
        return (f"<{self.class_name} {self.text!r} {self.rect} "
                f"{'visible' if self.visible else 'hidden'}>")


def _unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m[1], m[1]), text)


class WineProcess:
    """A Windows program started through wine64; its exit code is the program's."""

    def __init__(self, popen, description, log_path):
        self.popen = popen
        self.description = description
        self.log_path = log_path

    def output(self):
        """What the program has written to its standard output and error so far."""
        return self.log_path.read_text(encoding="latin-1")

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout=None):
        """The exit code, or None when the process still runs after timeout seconds."""
        try:
            return self.popen.wait(timeout=config.DEADLINE if timeout is None else timeout)
        except subprocess.TimeoutExpired:
            return None


class Prefix:
    """A fresh Wine prefix for one test, bound to that test's X display."""

    def __init__(self, display):
        template = template_prefix()
        config.WORK_DIR.mkdir(parents=True, exist_ok=True)
        self.path = Path(tempfile.mkdtemp(prefix="prefix-", dir=config.WORK_DIR)) / "wine"
        copy_prefix(template, self.path)
        self.display = display
        self.env = _wine_env(self.path, display)
        self.processes = []
        self.cursor_showing = None
        self.monitors = []
        # Start the server and Wine's services (the desktop process among them) now, so that the
        # program under test starts as on a running system.
        try:
            self.run_tool([config.WINDOW_LIST])
        except BaseException:
            self.shut_down()
            raise

    @property
    def drive_c(self):
        return self.path / "drive_c"

    @property
    def windows_dir(self):
        return self.drive_c / "windows"

    def unix_path(self, windows_path):
        """The Unix path of a C: path such as C:\\saver\\quorlix1.scr."""
        match = re.fullmatch(r"[cC]:\\?(.*)", windows_path)
        if not match:
            raise ValueError(f"{windows_path} is not on drive C:")
        return self.drive_c.joinpath(*[part for part in match[1].split("\\") if part])

    def put_file(self, source, windows_path):
        """Copies a file into the prefix at a C: path, making its folders."""
        target = self.unix_path(windows_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
        return target

    def start(self, windows_path, args=(), cwd=None, dll_overrides=None):
        """Starts a program by its Windows path, with a Windows current directory; dll_overrides
        are added to Wine's (such as "uxtheme=n,b": a DLL of that name found on the search path
        is loaded before Wine's own)."""
        unix_cwd = self.unix_path(cwd) if cwd else self.drive_c
        env = dict(self.env)
        if dll_overrides:
            env["WINEDLLOVERRIDES"] = f"{env['WINEDLLOVERRIDES']};{dll_overrides}"
        log_path = self.path.parent / f"run-{len(self.processes)}.log"
        with open(log_path, "wb") as log:
            popen = subprocess.Popen([str(config.WINE64), windows_path, *args], cwd=unix_cwd,
                                     env=env, stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT)
        process = WineProcess(popen, " ".join([windows_path, *args]), log_path)
        self.processes.append(process)
        return process

    def run_tool(self, args, timeout=None, check=True):
        """Runs a Windows console program (a helper or reg.exe) to its end; its exit code and
        output. The output goes through a file, not a pipe: Wine processes that the program
        happens to start (the desktop process, services) inherit its streams and outlive it."""
        for attempt in range(2):
            with tempfile.TemporaryFile() as output:
                code = subprocess.run([str(config.WINE64), *map(str, args)], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=output,
                                      stderr=subprocess.STDOUT,
                                      timeout=timeout or config.DEADLINE).returncode
                output.seek(0)
                text = output.read().decode("latin-1")
            # On a loaded machine Wine once in a while fails to start a helper at all (exit
            # code 1, not a word printed), or the Unix loader trips over its own assertion as
            # the finished process exits (exit code 127). The helpers only read or set values,
            # so a second start is safe.
            loader_failed_at_exit = code == 127 and LOADER_EXIT_ASSERTION in text
            if code == 0 or (text.strip() and not loader_failed_at_exit) or attempt == 1:
                break
            time.sleep(0.5)
        if check and code != 0:
            raise RuntimeError(f"{args} ended with exit code {code}: {text}")
        return text if check else (code, text)

    # Registry, through Wine's reg.exe, so the values go through the same server as the program's.

    def reg_add(self, key, name, kind, data):
        self.run_tool(["reg", "add", key, "/v", name, "/t", kind, "/d", str(data), "/f"])

    def reg_add_key(self, key):
        self.run_tool(["reg", "add", key, "/f"])

    def reg_values(self, key):
        """{name: (type, data text)} of a key as reg query prints them, or None without the key."""
        code, text = self.run_tool(["reg", "query", key], check=False)
        if code != 0:
            return None
        values = {}
        for line in text.splitlines():
            match = re.match(r"^    (.*?)    (REG_\w+)    ?(.*)$", line)
            if match:
                values[match[1]] = (match[2], match[3])
        return values

    def windows(self):
        """Every top-level window with its child windows, as the Windows side lists them.
        Also notes in cursor_showing whether the foreground thread shows the pointer, and in
        monitors the desktop's monitors as (bounds, work area, primary)."""
        windows = []
        monitors = []
        for line in self.run_tool([config.WINDOW_LIST]).splitlines():
            fields = line.rstrip("\r").split("\t")
            if fields[0] == "window":
                windows.append(Window(fields))
            elif fields[0] == "child" and windows:
                windows[-1].children.append(Window(fields))
            elif fields[0] == "cursor":
                self.cursor_showing = fields[1] == "1"
            elif fields[0] == "monitor":
                numbers = list(map(int, fields[1:10]))
                monitors.append((Rect(*numbers[0:4]), Rect(*numbers[4:8]), numbers[8] == 1))
        self.monitors = monitors
        return windows

    def shut_down(self):
        """Ends every process of the prefix and removes it."""
        subprocess.run([str(config.WINESERVER), "-k"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for process in self.processes:
            if process.wait(timeout=20) is None:
                process.popen.kill()
                process.popen.wait()
        subprocess.run([str(config.WINESERVER), "-w"], env=self.env, timeout=60)
        remove_server_folder(self.path)
        deadline = time.monotonic() + 20
        while True:
            try:
                shutil.rmtree(self.path.parent)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
