# SAVER_SANITIZE: the whole native tree built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the native-asan preset). Any report fails the test that caused it: UBSan does not recover, and
# ASan stops at the first error.
option(SAVER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SAVER_SANITIZE)
    if(CMAKE_CROSSCOMPILING)
        message(FATAL_ERROR "SAVER_SANITIZE is for the native tree only")
    endif()
    set(_saver_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                               -fno-omit-frame-pointer)
    add_compile_options(${_saver_sanitizer_flags})
    add_link_options(${_saver_sanitizer_flags})
endif()

# SAVER_FUZZ: the tree the fuzz targets of tests/fuzz are built in (the fuzz preset, clang only).
# Every target gets libFuzzer's coverage instrumentation and the same two sanitizers; only the
# fuzz targets themselves link libFuzzer's driver (-fsanitize=fuzzer), the rest of the tree's
# programs get the sanitizers' run-time alone.
option(SAVER_FUZZ "Build the fuzz targets of tests/fuzz, with clang's libFuzzer and sanitizers" OFF)
if(SAVER_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "SAVER_FUZZ needs clang (the fuzz preset uses clang++-14)")
    endif()
    set(_saver_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                          -fno-omit-frame-pointer)
    add_compile_options(-fsanitize=fuzzer-no-link ${_saver_fuzz_flags})
    add_link_options(${_saver_fuzz_flags})
endif()
