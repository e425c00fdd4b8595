# 32-bit Windows with mingw-w64 (i686-w64-mingw32): the shipped executable. Built and checked here,
# not run (this kernel runs no 32-bit programs).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SAVER_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
