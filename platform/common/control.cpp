// Graphic controls: their places on the form and how they paint themselves.
#include "platform/controls.h"
#include "platform/extended.h"
#include "platform/forms.h"

// Keeps each control's rectangle and turns a change to it into repaint requests to the parent.
// TImage and TLabel then paint from that rectangle, in the coordinates of the form rather than
// their own. A control without a parent can still be moved, but nothing is asked to repaint.
TRect TControl::BoundsRect() const {
    return Rect(left_, top_, ClampToInt32(std::int64_t{left_} + width_),
                ClampToInt32(std::int64_t{top_} + height_));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Read before the fields change: the place the control leaves must be repainted too, or its
    // old picture would stay there.
    const TRect old = BoundsRect();
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (parent_ != nullptr && old != BoundsRect()) {
        parent_->InvalidateRect(old);
        parent_->InvalidateRect(BoundsRect());
    }
}

void TControl::Invalidate() {
    if (parent_ != nullptr)
        parent_->InvalidateRect(BoundsRect());
}

void TControl::Repaint() {
    if (parent_ != nullptr)
        parent_->RepaintRect(BoundsRect());
}

TImage::TImage(TForm* Parent) : TGraphicControl(Parent) {
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::Paint(TCanvas& Canvas) {
    const TGraphic* graphic = picture_.Graphic();
    if (graphic == nullptr)
        return;
    if (Stretch) {
        Canvas.StretchDraw(BoundsRect(), graphic);
    } else {
        // Unstretched, the picture's own size counts, so it may reach beyond BoundsRect.
        Canvas.StretchDraw(
                Rect(Left(), Top(), Left() + graphic->Width(), Top() + graphic->Height()), graphic);
    }
}

void TLabel::Paint(TCanvas& Canvas) {
    Canvas.Font = Font;
    Canvas.BrushColor = Color;
    Canvas.FillRect(BoundsRect());
    Canvas.TextOut(Left(), Top(), Caption);
}
