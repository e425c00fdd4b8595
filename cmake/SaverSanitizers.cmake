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
