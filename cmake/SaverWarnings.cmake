# Warning flags for the project's own code: everything reasonable, and warnings are errors.
# The top-level CMakeLists.txt applies them to every target in the tree; saver_apply_warnings()
# applies them to one target (for a target defined where the directory-wide flags do not reach).

set(SAVER_WARNING_FLAGS -Wall -Wextra -Wpedantic)
option(SAVER_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)
if(SAVER_WARNINGS_AS_ERRORS)
    list(APPEND SAVER_WARNING_FLAGS -Werror)
endif()

# saver_apply_warnings(<target>): the project's warning flags on <target>'s C and C++ sources.
function(saver_apply_warnings target)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${SAVER_WARNING_FLAGS}>")
endfunction()
