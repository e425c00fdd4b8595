// What the Windows backend's files share among themselves: the backend state
// of forms, windowed controls, timers and canvases, and small helpers over
// GDI and user32. Not part of the platform interface; the units never see it.
#pragma once

// The platform headers come before <windows.h>: they declare names (ANSI_CHARSET,
// DEFAULT_CHARSET, TCanvas::TextOut) that the Windows headers define as macros.
#include <memory>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/form_backend.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/types.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After <windows.h>, which they need:
#include <commctrl.h>

#undef TextOut  // TCanvas::TextOut, not the TextOutA/TextOutW switch

/// A canvas's device context; the canvas never releases it (its owner does).
struct TCanvas::Native {
    HDC dc = nullptr;
};

/// An off-screen 32-bit DIB section with its memory device context, reused
/// between paints and grown as needed.
struct PaintBuffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    int width = 0;
    int height = 0;
    PaintBuffer() = default;
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;
    ~PaintBuffer();
    /// Makes sure the buffer holds at least width by height pixels; false when GDI refuses.
    bool Reserve(int width, int height);
    void Release();
};

/// A form's window and what lives with it.
struct TForm::Native {
    TForm* form = nullptr;
    HWND window = nullptr;
    HDC canvasDC = nullptr;           // GetDC of the window, kept for the window's life
    std::unique_ptr<TCanvas> canvas;  // Canvas(): over canvasDC
    bool shown = false;               // placing and first focus done
    bool releasingCapture = false;    // the release of a click gives the capture back
    HWND focusedChild = nullptr;      // the child that gets the focus when the form is activated
    bool hasTabStops = false;         // windowed controls: the message loop navigates between them
    PaintBuffer buffer;
};

/// A windowed control's child window.
struct TWinControl::Native {
    HWND window = nullptr;
    int id = 0;                   // the child window's identifier (WM_COMMAND)
    bool leftButtonDown = false;  // a press inside the control that may become a click
};

/// A timer's current system timer (0: none running).
struct TTimer::Native {
    UINT_PTR id = 0;
};

namespace win32 {

// --- Window classes and procedures (window_class.cpp) ---
/// Registers (once) the class of form windows and returns its name.
LPCSTR FormWindowClass();
/// The form whose window this is, or null for any other window.
TForm* FormFromWindow(HWND window);
/// The form's backend state stored with its window, or null.
TForm::Native* FormNativeFromWindow(HWND window);
/// What CreateWindowEx passes to the form window procedure.
struct FormCreation {
    TForm* form;
    TForm::Native* native;
};
/// The hidden message-only window that receives every timer's WM_TIMER.
HWND UtilityWindow();
/// Runs a call-back's work: an Exception is shown by the application; any other C++
/// exception is shown the same way; nothing crosses back into the system.
template <class Work>
void Guarded(Work&& work);
/// Shows an error that reached a call-back as the application's default handler does;
/// throws nothing.
void ShowEscapedException(const Exception& error) noexcept;

/// Reports the window's place and sizes to the form.
void UpdateGeometry(TForm::Native& native);

// --- Timers (timer.cpp) ---
/// A WM_TIMER of the utility window: runs the OnTimer of the timer that owns the id.
void TimerFired(UINT_PTR id);

// --- Bitmaps (bitmap.cpp) ---
/// A bitmap's pixels in memory: rows width pixels apart, top row first.
struct MemoryPixels {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    TBitmap* bitmap = nullptr;
};
/// The pixels of the program's bitmap whose device context this is; none for any other
/// device context or an empty bitmap.
MemoryPixels BitmapPixelsOf(HDC dc);

// --- Screen (screen.cpp) ---
/// Makes TScreen ask the system for the screen's size at its next call (the display changed).
void ForgetScreenSize();

// --- Start (startup.cpp) ---
/// Sets HInstance, Application and Screen and prepares the process for windows; once, before
/// anything else of the platform runs.
void StartPlatform();

// --- Painting (form_paint.cpp) ---
/// Paints Area of the form's client area onto target: the form's background and graphic
/// controls through an off-screen buffer in one copy, then the form's OnPaint.
void PaintFormArea(TForm& form, TForm::Native& native, HDC target, const RECT& area);

// --- Messages (window_class.cpp) ---
/// The shift state now: Shift, Ctrl and Alt keys, and the mouse buttons when asked.
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(WPARAM keys);

// --- Windowed controls (controls.cpp) ---
/// The windowed control whose child window this is, or null.
TWinControl* ControlFromWindow(HWND window);

/// comctl32's functions that the windowed controls use. comctl32 (version 6, named by the
/// executable's manifest) is loaded when the first windowed control is made, with its classes
/// registered: forms without controls, the show's among them, start without it
/// (on_demand.cpp).
struct CommonControls {
    BOOL(WINAPI* SetWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    LRESULT(WINAPI* DefSubclassProc)(HWND, UINT, WPARAM, LPARAM);
    BOOL(WINAPI* RemoveWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR);
};
/// Loads comctl32 at the first call; throws EOutOfResources when it cannot be loaded.
const CommonControls& LoadedCommonControls();

// --- Fonts and colours (fonts.cpp) ---
/// The GDI font for a font description, made once per distinct description, kept for the
/// process's life.
HFONT FontHandle(const TFont& font);
/// The RGB value of a colour (system colours resolved).
COLORREF ColorRef(TColor color);
/// The program's text (in the process's code page: UTF-8 under the manifest) in UTF-16, as the
/// wide GDI calls take it; GDI's narrow calls would read it in the system's code page instead.
std::wstring WideText(const String& text);
/// The size of text drawn in the font on dc; zero without a device context.
SIZE TextExtent(HDC dc, const TFont& font, const String& text);

// --- DPI (dpi.cpp) ---
/// The system's resolution in pixels per inch.
int SystemDpi();
/// The resolution a window is shown at: its monitor's where the system tells it per window,
/// else the system's.
int WindowDpi(HWND window);
/// The outer rectangle for a client rectangle, at the given resolution.
void AdjustForFrame(RECT& rect, DWORD style, DWORD exStyle, int dpi);
/// shcore's GetDpiForMonitor, loaded at the first call (on_demand.cpp); E_NOTIMPL without it.
HRESULT GetDpiForMonitor(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY);

}  // namespace win32

template <class Work>
void win32::Guarded(Work&& work) {
    try {
        work();
    } catch (const Exception& error) {
        ShowEscapedException(error);
    } catch (const std::exception& error) {
        ShowEscapedException(Exception(error.what()));
    } catch (...) {
        ShowEscapedException(Exception("Unknown error"));
    }
}
