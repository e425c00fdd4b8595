# libjpeg-turbo, built by tools/setup as a static library per target into .deps/jpeg-<target>,
# exposed as the imported target jpeg::jpeg.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(_saver_jpeg_default "${CMAKE_SOURCE_DIR}/.deps/jpeg-win64")
    else()
        set(_saver_jpeg_default "${CMAKE_SOURCE_DIR}/.deps/jpeg-win32")
    endif()
else()
    set(_saver_jpeg_default "${CMAKE_SOURCE_DIR}/.deps/jpeg-native")
endif()
set(SAVER_JPEG_PREFIX "${_saver_jpeg_default}" CACHE PATH
    "Install prefix of the static libjpeg-turbo for this target (include/, lib/libjpeg.a)")

if(NOT EXISTS "${SAVER_JPEG_PREFIX}/lib/libjpeg.a" OR NOT EXISTS "${SAVER_JPEG_PREFIX}/include/jpeglib.h")
    message(FATAL_ERROR
        "libjpeg-turbo was not found in ${SAVER_JPEG_PREFIX} (expected lib/libjpeg.a and "
        "include/jpeglib.h). Run tools/setup to build it.")
endif()

add_library(jpeg::jpeg STATIC IMPORTED GLOBAL)
set_target_properties(jpeg::jpeg PROPERTIES
    IMPORTED_LOCATION "${SAVER_JPEG_PREFIX}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${SAVER_JPEG_PREFIX}/include")
