// Sleep as the units call it. A pause is time the program has nothing else to
// do, so the platform's pending work on pictures is done at its start: the
// dissolve copies blocks into a bitmap, pauses, then repaints, and composing
// those blocks into the bitmap's scaled pixels inside the pause leaves the
// repaint a copy. The pause still lasts at least as long as asked, measured
// from the call; with nothing pending it is kernel32's Sleep alone.
#include "platform/common/stretch.h"
#include "platform/win32/native.h"

namespace win32_kernel {
void Sleep(DWORD milliseconds);
}  // namespace win32_kernel

namespace {

double NowMilliseconds() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

void win32_kernel::Sleep(DWORD milliseconds) {
    if (!stretch::HasPendingBlocks()) {
        ::Sleep(milliseconds);
        return;
    }
    const double end = NowMilliseconds() + milliseconds;
    stretch::ComposePendingBlocks();
    // The rest of the pause: whole milliseconds asleep, then the last fraction given away
    // slice by slice (Sleep(0) returns at once when no other thread is waiting to run).
    for (double left = end - NowMilliseconds(); left > 0; left = end - NowMilliseconds())
        ::Sleep(left >= 1 ? static_cast<DWORD>(left) : 0);
}
