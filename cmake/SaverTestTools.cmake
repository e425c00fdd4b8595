# Programs and paths the end-to-end tests use: they are driven from the native build tree and run
# the win64 build's executable under wine64 in Xvfb. Missing programs are left NOTFOUND here (the
# unit tests do not need them); tools/setup installs them all.

# wine64 on Debian 12 is /usr/lib/wine/wine64, outside PATH.
find_program(SAVER_WINE64 NAMES wine64 HINTS /usr/lib/wine DOC "wine64 executable")
find_program(SAVER_WINESERVER NAMES wineserver64 wineserver HINTS /usr/lib/wine DOC "wineserver executable")
find_program(SAVER_XVFB NAMES Xvfb DOC "Xvfb executable")
find_program(SAVER_XDOTOOL NAMES xdotool DOC "xdotool executable")
find_program(SAVER_XWD NAMES xwd DOC "xwd executable")
# ImageMagick's convert; /usr/bin first, since an earlier PATH entry may hold another program of that name.
find_program(SAVER_CONVERT NAMES convert HINTS /usr/bin NO_DEFAULT_PATH)
find_program(SAVER_CONVERT NAMES convert DOC "ImageMagick convert executable")

set(SAVER_WIN64_BINARY_DIR "${CMAKE_SOURCE_DIR}/build/win64" CACHE PATH
    "Build tree of the win64 preset, whose Install.exe the end-to-end tests run")
set(SAVER_WIN64_EXE "${SAVER_WIN64_BINARY_DIR}/Install.exe" CACHE FILEPATH
    "The x86_64 Windows executable the end-to-end tests run")
set(SAVER_WIN32_BINARY_DIR "${CMAKE_SOURCE_DIR}/build/win32" CACHE PATH
    "Build tree of the win32 preset, which builds the shipped 32-bit executable")
set(SAVER_WIN32_EXE "${SAVER_WIN32_BINARY_DIR}/Install.exe" CACHE FILEPATH
    "The shipped 32-bit Windows executable")
# The maker beside each Install.exe.
set(SAVER_WIN64_MAKER "${SAVER_WIN64_BINARY_DIR}/MakeSaver.exe")
set(SAVER_WIN32_MAKER "${SAVER_WIN32_BINARY_DIR}/MakeSaver.exe")
