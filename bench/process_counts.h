// What the system counts for the benchmark's own process besides its memory.
#pragma once

namespace bench {

/// The process's objects as the system counts them (0 where it cannot say; Wine 8 answers 0
/// for all three whatever the process holds, Windows gives the figures Task Manager shows).
struct ProcessCounts {
    unsigned long gdiObjects = 0;
    unsigned long userObjects = 0;
    unsigned long kernelHandles = 0;
};

ProcessCounts CountProcessObjects();

}  // namespace bench
