# Shared part of the mingw-w64 toolchain files; SAVER_MINGW_TRIPLE names the target.
#
# Compilers: the posix thread model variants (x86_64-w64-mingw32-g++-posix, ...), so that std::thread,
# std::mutex and friends are available; its winpthread runtime is linked statically like libgcc and
# libstdc++, so every executable needs only the DLLs that ship with Windows.

set(CMAKE_SYSTEM_NAME Windows)

foreach(tool gcc g++)
    find_program(_saver_mingw_${tool} NAMES ${SAVER_MINGW_TRIPLE}-${tool}-posix NO_CACHE)
    if(NOT _saver_mingw_${tool})
        message(FATAL_ERROR
            "The cross compiler ${SAVER_MINGW_TRIPLE}-${tool}-posix was not found. "
            "Run tools/setup to install the mingw-w64 toolchain.")
    endif()
endforeach()

set(CMAKE_C_COMPILER ${_saver_mingw_gcc})
set(CMAKE_CXX_COMPILER ${_saver_mingw_g++})
foreach(tool windres ar ranlib objdump)
    find_program(_saver_mingw_${tool} NAMES ${SAVER_MINGW_TRIPLE}-${tool} NO_CACHE)
    if(NOT _saver_mingw_${tool})
        message(FATAL_ERROR
            "${SAVER_MINGW_TRIPLE}-${tool} was not found. Run tools/setup to install the mingw-w64 binutils.")
    endif()
endforeach()
set(CMAKE_RC_COMPILER ${_saver_mingw_windres})
set(CMAKE_AR ${_saver_mingw_ar} CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${_saver_mingw_ranlib} CACHE FILEPATH "Ranlib")
set(CMAKE_OBJDUMP ${_saver_mingw_objdump} CACHE FILEPATH "Object dumper")
set(CMAKE_ASM_NASM_COMPILER nasm)

set(CMAKE_FIND_ROOT_PATH /usr/${SAVER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows executable is linked fully static: no libgcc, libstdc++ or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
