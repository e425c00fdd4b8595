// How many times the backend has asked gdi32 to draw (lines, block copies, pixels
// set onto a surface, fills, text): the transitions' benchmark compares the count
// with that of its bare replica, which makes the same calls. Copies that the
// backend makes in its own memory instead are not calls and are not counted.
#pragma once

#include <cstdint>

namespace win32 {

/// The drawing calls made so far; one counter for the process (the program draws on one thread).
inline std::uint64_t drawingCalls = 0;

}  // namespace win32
