// BitBlt as the units call it. A plain copy between two bitmaps of the program
// (DIB sections in our own memory) is a copy of rows in memory: the dissolve
// makes 49152 copies of 4 by 4 pixels, and one system call for each costs more
// than the pixels themselves. Everything else goes to gdi32's BitBlt. The
// memory copy is clipped to both bitmaps, as GDI clips to both surfaces. A
// block copied to its own place carries its scaled pixels along, so that the
// picture that receives it repaints with a copy.
#include <algorithm>
#include <cstring>

#include "platform/common/pixel_runs.h"
#include "platform/win32/drawing_calls.h"
#include "platform/win32/native.h"

// gdi32's own, declared by <windows.h>; the units' BitBlt forwards here.
namespace win32_gdi {
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD operation);
}

namespace {

void CopyInMemory(const win32::MemoryPixels& to, int x, int y, int width, int height,
                  const win32::MemoryPixels& from, int sourceX, int sourceY) {
    // Clip the rectangle to the source, then to the destination, moving both corners together.
    const int left = std::max({0, -sourceX, -x});
    const int top = std::max({0, -sourceY, -y});
    const int right = std::min({width, from.width - sourceX, to.width - x});
    const int bottom = std::min({height, from.height - sourceY, to.height - y});
    if (left >= right || top >= bottom)
        return;  // nothing of it on both surfaces
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    const auto row = [&](const win32::MemoryPixels& pixels, int column, int line) {
        return pixels.bits +
               static_cast<std::size_t>(line) * static_cast<std::size_t>(pixels.width) + column;
    };
    if (to.bits != from.bits) {  // two bitmaps: the dissolve's blocks, rows of a few pixels
        for (int line = top; line < bottom; ++line)
            pixel_runs::Copy(row(from, sourceX + left, sourceY + line), row(to, x + left, y + line),
                             right - left);
        return;
    }
    // Within one bitmap a copy downwards goes from the bottom row up, so no row is read after
    // it was overwritten; memmove takes care of overlap within a row.
    const bool upwards = y > sourceY;
    for (int i = top; i < bottom; ++i) {
        const int line = upwards ? bottom - 1 - (i - top) : i;
        std::memmove(row(to, x + left, y + line), row(from, sourceX + left, sourceY + line),
                     rowBytes);
    }
}

}  // namespace

BOOL win32_gdi::BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                       int sourceY, DWORD operation) {
    if (operation == SRCCOPY && width > 0 && height > 0) {
        const win32::MemoryPixels to = win32::BitmapPixelsOf(target);
        const win32::MemoryPixels from = win32::BitmapPixelsOf(source);
        if (to.bits != nullptr && from.bits != nullptr) {
            // GDI keeps no drawing back (the entry turned its batching off), so the memory
            // holds everything drawn so far.
            CopyInMemory(to, x, y, width, height, from, sourceX, sourceY);
            if (x == sourceX &&
                y == sourceY)  // a block of one picture into the same place of another
                to.bitmap->ComposeScaledBlock(*from.bitmap, Rect(x, y, x + width, y + height));
            return TRUE;
        }
    }
    ++win32::drawingCalls;
    return ::BitBlt(target, x, y, width, height, source, sourceX, sourceY, operation);
}
