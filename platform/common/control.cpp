// Graphic controls: their places on the form and how they paint themselves.
#include "platform/controls.h"
#include "platform/forms.h"

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TRect old = bounds_;
    bounds_ = Rect(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
    if (parent_ != nullptr && old != bounds_) {
        parent_->InvalidateRect(old);
        parent_->InvalidateRect(bounds_);
    }
}

void TControl::Invalidate() {
    if (parent_ != nullptr) parent_->InvalidateRect(bounds_);
}

void TControl::Repaint() {
    if (parent_ != nullptr) parent_->RepaintRect(bounds_);
}

TImage::TImage(TForm* Parent) : TGraphicControl(Parent) {
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::Paint(TCanvas& Canvas) {
    const TGraphic* graphic = picture_.Graphic();
    if (graphic == nullptr) return;
    if (Stretch) {
        Canvas.StretchDraw(bounds_, graphic);
    } else {
        Canvas.StretchDraw(Rect(Left(), Top(), Left() + graphic->Width(), Top() + graphic->Height()),
                           graphic);
    }
}

void TLabel::Paint(TCanvas& Canvas) {
    Canvas.Font = Font;
    Canvas.BrushColor = Color;
    Canvas.FillRect(bounds_);
    Canvas.TextOut(Left(), Top(), Caption);
}
