// Small value types shared by the platform layer and the units.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/wintypes.h"

/// The platform's text type: bytes in the system's ANSI code page.
using String = std::string;

/// A rectangle of four signed 32-bit integers, Left, Top, Right, Bottom, in that order.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect& a, const TRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
    friend bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};

/// A rectangle from its four sides, in the order Left, Top, Right, Bottom.
inline TRect Rect(int Left, int Top, int Right, int Bottom) {
    return TRect{Left, Top, Right, Bottom};
}

/// A colour: 0x00BBGGRR for plain colours; system colours have the top bit set.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);  // the system's window text colour

/// Character sets of a font.
#ifndef ANSI_CHARSET  // <windows.h>, when a backend file included it first, has these as macros
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
#endif

/// The modifier keys and mouse buttons held during an input event.
enum class TShiftFlag : unsigned {
    Shift = 1,
    Alt = 2,
    Ctrl = 4,
    Left = 8,
    Right = 16,
    Middle = 32
};
using TShiftState = unsigned;  // a set of TShiftFlag bits

/// What closing a form does after its close handler ran.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

/// A window message as a form's message handlers see it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
