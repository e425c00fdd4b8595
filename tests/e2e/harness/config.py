"""Where the end-to-end tests find the program under test and the tools that drive it.

CTest passes every path through the environment (tests/e2e/CMakeLists.txt); the defaults let a
test file also run by hand from a shell inside tests/e2e.
"""

import os
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
SOURCE_DIR = HERE.parent.parent


def _path(name, default):
    value = os.environ.get(name)
    return Path(value) if value else Path(default)


# The Windows executable under test (the win64 build).
EXE = _path("E2E_EXE", SOURCE_DIR / "build/win64/Install.exe")
# The pictures linked into it, for expected pixels.
PICTURES = _path("E2E_PICTURES", SOURCE_DIR / "pictures")
# Build-tree folder for the template Wine prefix, the per-test prefixes and failure artifacts.
WORK_DIR = _path("E2E_WORK_DIR", SOURCE_DIR / "build/native/tests/e2e")
# Windows helper programs of our own, built from tests/e2e/host by CMake.
WINDOW_LIST = _path("E2E_WINDOW_LIST", WORK_DIR / "window_list.exe")
TEXT_WINDOW = _path("E2E_TEXT_WINDOW", WORK_DIR / "text_window.exe")
PREVIEW_HOST = _path("E2E_PREVIEW_HOST", WORK_DIR / "preview_host.exe")
PLANTED_DLL = _path("E2E_PLANTED_DLL", WORK_DIR / "planted_dll.dll")

WINE64 = _path("E2E_WINE64", "/usr/lib/wine/wine64")
WINESERVER = _path("E2E_WINESERVER", "/usr/lib/wine/wineserver")
XVFB = _path("E2E_XVFB", "/usr/bin/Xvfb")
XEPHYR = _path("E2E_XEPHYR", "/usr/bin/Xephyr")
XLOGO = _path("E2E_XLOGO", "/usr/bin/xlogo")
XDOTOOL = _path("E2E_XDOTOOL", "/usr/bin/xdotool")
XWD = _path("E2E_XWD", "/usr/bin/xwd")
XEV = _path("E2E_XEV", "/usr/bin/xev")
# ImageMagick; /usr/bin explicitly, since an earlier PATH entry may hold another "convert".
CONVERT = _path("E2E_CONVERT", "/usr/bin/convert")

# Every wait for a state ends in failure only after this many seconds: a slow machine makes the
# suite slower, never red.
DEADLINE = float(os.environ.get("E2E_DEADLINE", "90"))


def missing_tools():
    """Names of the programs the harness needs that are not there, with a hint each."""
    hints = {
        EXE: "build it: cmake --preset win64 && cmake --build build/win64",
        WINDOW_LIST: "build the native tree (it compiles tests/e2e/host with mingw-w64)",
        TEXT_WINDOW: "build the native tree (it compiles tests/e2e/host with mingw-w64)",
        PREVIEW_HOST: "build the native tree (it compiles tests/e2e/host with mingw-w64)",
        PLANTED_DLL: "build the native tree (it compiles tests/e2e/host with mingw-w64)",
        WINE64: "tools/setup installs wine64",
        WINESERVER: "tools/setup installs wine64",
        XVFB: "tools/setup installs xvfb",
        XEPHYR: "tools/setup installs xserver-xephyr",
        XLOGO: "tools/setup installs x11-apps",
        XDOTOOL: "tools/setup installs xdotool",
        XWD: "tools/setup installs x11-apps",
        XEV: "tools/setup installs x11-utils",
        CONVERT: "tools/setup installs imagemagick",
    }
    return [f"{path} is missing: {hint}" for path, hint in hints.items() if not path.exists()]
