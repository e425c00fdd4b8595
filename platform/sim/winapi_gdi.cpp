// gdi32 on the simulated machine: BitBlt with SRCCOPY between any two device
// contexts, clipped to both surfaces (other raster operations are not
// modelled and fail). Every call is counted, and recorded unless the test
// turned that off.
#include "platform/sim/state.h"
#include "platform/winapi.h"

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD operation) {
    auto& s = sim::State();
    ++s.recorder.bitBltCount;
    if (s.recorder.recordBitBlts) {
        s.recorder.bitBlts.push_back(
                {s.now, target, x, y, width, height, source, sourceX, sourceY, operation});
    }
    const sim::DeviceContext* dest = sim::FindDc(target);
    const sim::DeviceContext* from = sim::FindDc(source);
    if (operation != SRCCOPY || dest == nullptr || dest->released || from == nullptr ||
        from->released)
        return 0;
    sim::CopyBlock(sim::SurfaceOf(target), x, y, width, height, sim::SurfaceOf(source), sourceX,
                   sourceY);
    // A block of one bitmap into the same place of another carries its scaled pixels along.
    if (dest->graphic != nullptr && from->graphic != nullptr && x == sourceX && y == sourceY)
        dest->graphic->ComposeScaledBlock(*from->graphic, Rect(x, y, x + width, y + height));
    return 1;
}
