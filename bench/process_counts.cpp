// The process's GDI and USER objects (GetGuiResources) and kernel handles (GetProcessHandleCount).
#include "bench/process_counts.h"

#include <windows.h>

namespace bench {

ProcessCounts CountProcessObjects() {
    ProcessCounts counts;
    HANDLE self = GetCurrentProcess();
    counts.gdiObjects = GetGuiResources(self, GR_GDIOBJECTS);
    counts.userObjects = GetGuiResources(self, GR_USEROBJECTS);
    DWORD handles = 0;
    if (GetProcessHandleCount(self, &handles))
        counts.kernelHandles = handles;
    return counts;
}

}  // namespace bench
