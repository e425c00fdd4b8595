// The one paint routine of a form, shared by WM_PAINT and the explicit repaints:
// the area's background and graphic controls are painted into an off-screen
// buffer and reach the window in one copy (no flicker), or, where one control
// covers the whole area, straight onto the window; the form's OnPaint then
// draws on the form's canvas. It draws nothing else and decides no order: that
// is PaintClient's, in the common code.
#include <algorithm>

#include "platform/win32/drawing_calls.h"
#include "platform/win32/native.h"

PaintBuffer::~PaintBuffer() {
    Release();
}

void PaintBuffer::Release() {
    if (dc != nullptr) {
        SelectObject(dc, previousBitmap);
        DeleteDC(dc);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    previousBitmap = nullptr;
    width = 0;
    height = 0;
}

bool PaintBuffer::Reserve(int wantedWidth, int wantedHeight) {
    if (dc != nullptr && wantedWidth <= width && wantedHeight <= height)
        return true;
    const int newWidth = std::max(wantedWidth, width);
    const int newHeight = std::max(wantedHeight, height);
    Release();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr) {
        Release();
        return false;
    }
    previousBitmap = SelectObject(dc, bitmap);
    width = newWidth;
    height = newHeight;
    return true;
}

void win32::PaintFormArea(TForm& form, TForm::Native& native, HDC target, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;

    TCanvas canvas;
    canvas.Font = form.Font;
    const TRect paintArea = Rect(area.left, area.top, area.right, area.bottom);
    // One layer sets each pixel once and cannot flicker: no buffer needed. Otherwise paint
    // into the buffer; without memory for one, straight onto the window all the same.
    const bool direct =
            FormBackend::AreaHasOneLayer(form, paintArea) || !native.buffer.Reserve(width, height);
    if (!direct) {
        HDC dc = native.buffer.dc;
        // Client coordinates on the buffer, clipped to the area.
        HRGN clip = CreateRectRgn(0, 0, width, height);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
        canvas.SetHandle(dc);
        FormBackend::PaintClient(form, canvas, paintArea);
        canvas.SetHandle(nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        BitBlt(target, area.left, area.top, width, height, dc, 0, 0, SRCCOPY);
        ++win32::drawingCalls;
    } else {
        const int saved = SaveDC(target);
        IntersectClipRect(target, area.left, area.top, area.right, area.bottom);
        canvas.SetHandle(target);
        FormBackend::PaintClient(form, canvas, paintArea);
        canvas.SetHandle(nullptr);
        RestoreDC(target, saved);
    }
    FormBackend::RunOnPaint(form);
}
