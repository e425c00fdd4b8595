# Warning flags for the project's own code: everything reasonable, and warnings are errors.
# The top-level CMakeLists.txt applies them to every target in the tree.

set(SAVER_WARNING_FLAGS -Wall -Wextra -Wpedantic)
option(SAVER_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)
if(SAVER_WARNINGS_AS_ERRORS)
    list(APPEND SAVER_WARNING_FLAGS -Werror)
endif()
