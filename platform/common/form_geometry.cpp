// A form's outer and client sizes, the same in every backend: of each pair (width and client
// width, height and client height) the one given last is kept and the other follows from the
// frame, before the window exists and after. The backend knows the frame (FrameWidth,
// FrameHeight), moves the window (PlaceWindow) and reports where the system put it
// (WindowPlaced).
#include <algorithm>

#include "platform/forms.h"

void TForm::SetLeft(int Value) {
    left_ = Value;
    PlaceWindow();
}

void TForm::SetTop(int Value) {
    top_ = Value;
    PlaceWindow();
}

void TForm::SetWidth(int Value) {
    width_ = Value;
    widthFromClient_ = false;
    clientWidth_ = std::max(0, Value - FrameWidth());
    PlaceWindow();
}

void TForm::SetHeight(int Value) {
    height_ = Value;
    heightFromClient_ = false;
    clientHeight_ = std::max(0, Value - FrameHeight());
    PlaceWindow();
}

void TForm::SetClientWidth(int Value) {
    clientWidth_ = Value;
    widthFromClient_ = true;
    width_ = Value + FrameWidth();
    PlaceWindow();
}

void TForm::SetClientHeight(int Value) {
    clientHeight_ = Value;
    heightFromClient_ = true;
    height_ = Value + FrameHeight();
    PlaceWindow();
}

void TForm::SettleSizes() {
    // The border style may have changed since the sizes were given.
    if (widthFromClient_) {
        width_ = clientWidth_ + FrameWidth();
    } else {
        clientWidth_ = std::max(0, width_ - FrameWidth());
    }
    if (heightFromClient_) {
        height_ = clientHeight_ + FrameHeight();
    } else {
        clientHeight_ = std::max(0, height_ - FrameHeight());
    }
}

void TForm::WindowPlaced(const TRect& Outer, int ClientWidth, int ClientHeight) {
    left_ = Outer.Left;
    top_ = Outer.Top;
    width_ = Outer.Right - Outer.Left;
    height_ = Outer.Bottom - Outer.Top;
    clientWidth_ = ClientWidth;
    clientHeight_ = ClientHeight;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    widthFromClient_ = heightFromClient_ = false;
    clientWidth_ = std::max(0, AWidth - FrameWidth());
    clientHeight_ = std::max(0, AHeight - FrameHeight());
    PlaceWindow();
}
