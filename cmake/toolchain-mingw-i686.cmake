# 32-bit Windows with mingw-w64 (i686-w64-mingw32): the shipped executable. Built and checked here,
# not run (this kernel runs no 32-bit programs).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SAVER_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
# Windows has run only on processors with SSE2 since Windows 8, so the shipped build uses it as the
# 64-bit one does (the stretch rule's vector pass; floating point stays on the x87 unit).
set(CMAKE_C_FLAGS_INIT "-msse2")
set(CMAKE_CXX_FLAGS_INIT "-msse2")
