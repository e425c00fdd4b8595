// TPicture: one graphic, copied in, with a change notice for its owner.
#include "platform/graphics.h"

void TPicture::Assign(const TGraphic* Source) {
    // A bitmap held already takes a bitmap's pixels in place: the dissolve hands its picture
    // a 1024 by 768 bitmap 18 times, and a fresh copy each time would cost memory and time.
    auto* heldBitmap = dynamic_cast<TBitmap*>(graphic_.get());
    if (heldBitmap != nullptr && Source != nullptr &&
        dynamic_cast<const TBitmap*>(Source) != nullptr) {
        heldBitmap->Assign(Source);
    } else {
        graphic_ = Source != nullptr ? Source->Clone() : nullptr;
    }
    if (OnChange)
        OnChange();
}
