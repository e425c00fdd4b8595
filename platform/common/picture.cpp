// TPicture: one graphic, copied in, with a change notice for its owner.
#include "platform/graphics.h"

void TPicture::Assign(const TGraphic* Source) {
    graphic_ = Source != nullptr ? Source->Clone() : nullptr;
    if (OnChange) OnChange();
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Graphic) {
    graphic_ = std::move(Graphic);
    if (OnChange) OnChange();
}
