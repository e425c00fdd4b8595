# libpng and zlib for reading PNG photos, exposed as the target png::png (zlib linked with it).
# Windows builds take the static libraries tools/setup builds from Debian's source packages into
# .deps/png-<target> and .deps/zlib-<target>; native builds take Debian's own (libpng-dev).

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(_saver_png_target win64)
    else()
        set(_saver_png_target win32)
    endif()
    set(SAVER_PNG_PREFIX "${CMAKE_SOURCE_DIR}/.deps/png-${_saver_png_target}" CACHE PATH
        "Install prefix of the static libpng for this target (include/, lib/libpng.a)")
    set(SAVER_ZLIB_PREFIX "${CMAKE_SOURCE_DIR}/.deps/zlib-${_saver_png_target}" CACHE PATH
        "Install prefix of the static zlib for this target (include/, lib/libzlibstatic.a)")
    foreach(_saver_file IN ITEMS "${SAVER_PNG_PREFIX}/lib/libpng.a" "${SAVER_PNG_PREFIX}/include/png.h"
                                 "${SAVER_ZLIB_PREFIX}/lib/libzlibstatic.a" "${SAVER_ZLIB_PREFIX}/include/zlib.h")
        if(NOT EXISTS "${_saver_file}")
            message(FATAL_ERROR "${_saver_file} was not found. Run tools/setup to build libpng and zlib.")
        endif()
    endforeach()
    add_library(zlib::zlib STATIC IMPORTED GLOBAL)
    set_target_properties(zlib::zlib PROPERTIES
        IMPORTED_LOCATION "${SAVER_ZLIB_PREFIX}/lib/libzlibstatic.a"
        INTERFACE_INCLUDE_DIRECTORIES "${SAVER_ZLIB_PREFIX}/include")
    add_library(png::png STATIC IMPORTED GLOBAL)
    set_target_properties(png::png PROPERTIES
        IMPORTED_LOCATION "${SAVER_PNG_PREFIX}/lib/libpng.a"
        INTERFACE_INCLUDE_DIRECTORIES "${SAVER_PNG_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES zlib::zlib)
else()
    find_package(PNG REQUIRED)
    add_library(png::png INTERFACE IMPORTED GLOBAL)
    set_target_properties(png::png PROPERTIES INTERFACE_LINK_LIBRARIES PNG::PNG)
endif()
