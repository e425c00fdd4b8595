// TCanvas over a GDI device context: the handle, lines with the context's
// initial pen, rectangle copies, text and fills. StretchDraw is in
// stretch_draw.cpp. A canvas never releases its device context: a canvas made
// on its own leaves it to the caller, and the forms and bitmaps that own a
// canvas release theirs. No pen, brush or copy mode is kept by the canvas.
#include "platform/win32/drawing_calls.h"
#include "platform/win32/native.h"

TCanvas::TCanvas() : native_(std::make_unique<Native>()) {}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() const {
    return native_->dc;
}

void TCanvas::SetHandle(HDC Value) {
    native_->dc = Value;
    if (Value == nullptr)
        return;
    // Every canvas starts with a black, solid, one pixel wide pen in copy mode.
    SelectObject(Value, GetStockObject(BLACK_PEN));
    SetROP2(Value, R2_COPYPEN);
}

void TCanvas::MoveTo(int X, int Y) {
    if (native_->dc == nullptr)
        return;
    MoveToEx(native_->dc, X, Y, nullptr);
    ++win32::drawingCalls;
}

void TCanvas::LineTo(int X, int Y) {
    if (native_->dc == nullptr)
        return;
    ::LineTo(native_->dc, X, Y);
    ++win32::drawingCalls;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (native_->dc == nullptr || Canvas == nullptr || Canvas->Handle() == nullptr)
        return;
    // The rectangles exactly as passed: a width or height of zero or less is GDI's to handle.
    SetStretchBltMode(native_->dc, COLORONCOLOR);
    StretchBlt(native_->dc, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top,
               Canvas->Handle(), Source.Left, Source.Top, Source.Right - Source.Left,
               Source.Bottom - Source.Top, SRCCOPY);
    ++win32::drawingCalls;
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    HDC dc = native_->dc;
    if (dc == nullptr)
        return;
    HGDIOBJ previousFont = SelectObject(dc, win32::FontHandle(Font));
    SetTextColor(dc, win32::ColorRef(Font.Color));
    SetBkColor(dc, win32::ColorRef(BrushColor));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::wstring wide = win32::WideText(Text);
    TextOutW(dc, X, Y, wide.data(), static_cast<int>(wide.size()));
    ++win32::drawingCalls;
    SelectObject(dc, previousFont);
}

int TCanvas::TextWidth(const String& Text) {
    return win32::TextExtent(native_->dc, Font, Text).cx;
}

int TCanvas::TextHeight(const String& Text) {
    return win32::TextExtent(native_->dc, Font, Text).cy;
}

void TCanvas::FillRect(const TRect& Rect) {
    HDC dc = native_->dc;
    if (dc == nullptr)
        return;
    const RECT rect = {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    HBRUSH brush = CreateSolidBrush(win32::ColorRef(BrushColor));
    if (brush == nullptr)
        return;
    ::FillRect(dc, &rect, brush);
    ++win32::drawingCalls;
    DeleteObject(brush);
}
