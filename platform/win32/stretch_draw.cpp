// TCanvas::StretchDraw: the graphic scaled in memory by the common stretch rule
// (the same pixels as every backend draws) and set onto the device context as a
// 32-bit top-down DIB. Only the part of the rectangle inside the device
// context's clip box is computed, so a huge or far-off rectangle costs no more
// than the surface and GDI never sees coordinates near its 27-bit limit. The
// graphic keeps what it scaled: repainting an unchanged picture is one copy.
// A picture's first draw is set on in bands as they are scaled.
#include <cstdint>
#include <vector>

#include "platform/common/stretch.h"
#include "platform/win32/drawing_calls.h"
#include "platform/win32/native.h"

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic) {
    HDC dc = native_->dc;
    if (dc == nullptr || Graphic == nullptr)
        return;
    RECT clip;
    if (GetClipBox(dc, &clip) <= NULLREGION)
        return;  // nothing visible, or no surface
    TRect visible;
    if (!stretch::VisiblePart(Rect, ::Rect(clip.left, clip.top, clip.right, clip.bottom), visible))
        return;
    std::vector<std::uint32_t> storage;
    stretch::Draw(this, *Graphic, Rect, visible, [&](PixelView pixels, int left, int top) {
        // GDI is handed an image of exactly the rows and columns drawn, so that it cannot read
        // beyond them: a part of wider pixels (a piece of a repaint) is packed first.
        if (pixels.Stride != pixels.Width)
            pixels = stretch::Packed(pixels, storage);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = pixels.Width;
        info.bmiHeader.biHeight = -pixels.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(pixels.Width),
                          static_cast<DWORD>(pixels.Height), 0, 0, 0,
                          static_cast<UINT>(pixels.Height), pixels.Data, &info, DIB_RGB_COLORS);
        ++win32::drawingCalls;
    });
}
