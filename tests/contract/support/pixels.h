// Bitmaps for the contract tests, made through the interface only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/winapi.h"

namespace contract {

/// A TColor (0x00BBGGRR) for a pixel value (0x00RRGGBB).
inline TColor ColourOf(std::uint32_t pixel) {
    return static_cast<TColor>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}

/// Sets every pixel of the bitmap from f(x, y) (0x00RRGGBB) through its canvas, with 1 by 1 fills.
template <class F>
void Paint(TBitmap& bitmap, F f) {
    TCanvas* canvas = bitmap.Canvas();
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            canvas->BrushColor = ColourOf(f(x, y));
            canvas->FillRect(Rect(x, y, x + 1, y + 1));
        }
    }
}

/// A width by height bitmap, every pixel from f(x, y).
template <class F>
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, F f) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    Paint(*bitmap, f);
    return bitmap;
}

/// A width by height bitmap of one colour.
inline std::unique_ptr<TBitmap> Filled(int width, int height, std::uint32_t pixel) {
    return MakeBitmap(width, height, [pixel](int, int) { return pixel; });
}

/// A bitmap whose pixels all differ (tag makes two bitmaps differ too).
inline std::unique_ptr<TBitmap> Coded(int width, int height, int tag) {
    return MakeBitmap(width, height, [tag](int x, int y) {
        return static_cast<std::uint32_t>(tag << 16 | y << 8 | x);
    });
}

/// What the screen shows in the rectangle, read through the desktop's device context once the
/// program has handled its messages (tests/contract/README.md: reading the screen).
inline std::unique_ptr<TBitmap> Screenshot(const TRect& area) {
    Application->ProcessMessages();
    auto shot = Filled(area.Right - area.Left, area.Bottom - area.Top, 0x123456);
    const HDC desktop = GetWindowDC(GetDesktopWindow());
    BitBlt(shot->Canvas()->Handle(), 0, 0, shot->Width(), shot->Height(), desktop, area.Left,
           area.Top, SRCCOPY);
    ReleaseDC(GetDesktopWindow(), desktop);
    return shot;
}

}  // namespace contract
