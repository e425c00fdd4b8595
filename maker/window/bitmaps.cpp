#include "maker/window/bitmaps.h"

namespace maker {

namespace {

BITMAPINFO HeaderOf(const photoset::Picture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words are BGRX in memory
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

HBITMAP ThumbnailBitmap(HDC reference, const photoset::Picture& picture, int width, int height) {
    HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawPicture(dc, picture, Rect(0, 0, width, height));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

void DrawPicture(HDC dc, const photoset::Picture& picture, const TRect& into) {
    if (picture.Pixels.empty() || into.Right <= into.Left || into.Bottom <= into.Top)
        return;
    const BITMAPINFO info = HeaderOf(picture);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, into.Left, into.Top, into.Right - into.Left, into.Bottom - into.Top, 0, 0,
                  picture.Width, picture.Height, picture.Pixels.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

}  // namespace maker
