# 64-bit Windows with mingw-w64 (x86_64-w64-mingw32). Executables run here under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SAVER_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
