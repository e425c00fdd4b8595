# Windows executables. Static linking of libgcc, libstdc++ and winpthread is set for every
# executable by the mingw toolchain files (cmake/toolchain-mingw-*.cmake); this module adds what a
# shipped program needs on top and checks the result.

# DLLs that come with every Windows installation; a shipped executable may import these and no
# others (compared without regard to case; api-ms-win-* forwarders are allowed as a family).
set(SAVER_SYSTEM_DLLS
    kernel32.dll user32.dll gdi32.dll advapi32.dll comctl32.dll comdlg32.dll shell32.dll
    shlwapi.dll ole32.dll oleaut32.dll winmm.dll version.dll imm32.dll msimg32.dll uxtheme.dll
    dwmapi.dll shcore.dll gdiplus.dll winspool.drv ws2_32.dll bcrypt.dll crypt32.dll rpcrt4.dll
    ntdll.dll msvcrt.dll ucrtbase.dll
    CACHE STRING "DLLs a Windows executable of the project may import")
mark_as_advanced(SAVER_SYSTEM_DLLS)

set(_saver_check_imports_script "${CMAKE_CURRENT_LIST_DIR}/CheckImports.cmake")

# The same source gives the same bytes wherever and whenever it is built: no folder of the source
# or build tree in the objects (file names of diagnostics, __FILE__), and no link time in the
# executable's header (the linker writes 0 instead).
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
add_link_options(-Wl,--no-insert-timestamp)

# saver_windows_executable(<target>): makes <target> a GUI program (no console window; ANSI entry
# point main/WinMain, no -municode) and fails the build when the linked file imports a DLL that is
# not part of Windows.
function(saver_windows_executable target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        message(FATAL_ERROR "saver_windows_executable(${target}) is for Windows builds only")
    endif()
    # The shipped file carries no debug information (the build tree's objects keep it). Its
    # sections start on page boundaries in the file, so that the loader can map them as they are:
    # at 512 bytes, Wine reads the whole file into memory at every start (9 ms for the pictures of
    # Install.exe, against 2 ms mapped).
    target_link_options(${target} PRIVATE -mwindows -static $<$<NOT:$<CONFIG:Debug>>:-s>
                        -Wl,--file-alignment,4096)
    list(JOIN SAVER_SYSTEM_DLLS "," allowed)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -DOBJDUMP=${CMAKE_OBJDUMP}
            -DFILE=$<TARGET_FILE:${target}>
            -DALLOWED=${allowed}
            -P ${_saver_check_imports_script}
        COMMENT "Checking the DLL imports of ${target}"
        VERBATIM)
endfunction()
