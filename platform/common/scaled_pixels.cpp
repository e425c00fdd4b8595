// A graphic's pixels as last scaled, kept so that repainting an unchanged
// picture is a copy. "Unchanged" is decided on the pixels themselves (a copy of
// the source is kept and compared), not on change notices: a bitmap also
// changes through system calls on its device context that nothing sees.
// A bitmap that takes another graphic's pixels shares its scaled pixels, and a
// block copied between two bitmaps carries its scaled block along (composed at
// screen size), so that the dissolve's 18 repaints are copies, not scalings.
// The blocks are composed at the program's next pause (Sleep) or when the scaled
// pixels are next asked for, whichever comes first, all together in the order of
// their rows: composed one by one in the order they come (the dissolve's is
// random), each would touch rows of memory far apart. The dissolve pauses
// between its block copies and each repaint, so its repaints find them composed.
#include <algorithm>
#include <memory>

#include "platform/common/scaled_copies.h"

using scaled_copy::AtOwnSize;
using scaled_copy::Drawable;

TGraphic::TGraphic() : copyName_(std::make_shared<const ScaledCopyName>()) {}

TGraphic::TGraphic(const TGraphic& Other)
    : TObject(Other), copyName_(std::make_shared<const ScaledCopyName>()) {}

TGraphic::~TGraphic() = default;

PixelView TGraphic::ScaledPixels(const TRect& Rect, const TRect& Area) const {
    const PixelView source = Pixels();
    if (!Drawable(source, Rect, Area))
        return {};
    // At its own size the graphic's pixels are the result: nothing to scale or keep.
    if (AtOwnSize(source, Rect)) {
        PixelView view = source;
        view.Data += static_cast<std::int64_t>(Area.Top - Rect.Top) * source.Stride +
                     (Area.Left - Rect.Left);
        view.Width = Area.Right - Area.Left;
        view.Height = Area.Bottom - Area.Top;
        return view;
    }
    ScaledCopies& copies = ScaledCopies::Process();
    ScaledCopy& copy = copies.For(*this);
    copies.ComposePendingBlocks(copy);  // blocks that cannot be leave a copy that is scaled anew
    if (!copy.Holds(source, Rect, Area))
        copy.Scale(source, Rect, Area);
    return copy.View(Area);
}

void TGraphic::ShareScaledPixels(const TGraphic& Other) {
    if (&Other == this)
        return;
    // One kept copy for both, even before either is scaled: whichever is drawn first scales
    // it, and the other finds it ready while its pixels are the same. A scaling that Other's
    // first draw left is made now, so that blocks taken into this graphic can be composed.
    if (ScaledCopy* kept = ScaledCopies::Process().Find(Other))
        kept->ScaleLeft();
    copyName_ = Other.copyName_;
}

void TGraphic::ComposeScaledBlock(const TGraphic& From, const TRect& Block) {
    ScaledCopies& copies = ScaledCopies::Process();
    ScaledCopy* kept = copies.Find(*this);
    if (kept == nullptr)
        return;  // scaled at the next draw
    ScaledCopy& copy = *kept;
    copy.ScaleLeft();
    // From here on this graphic's copy is its own: the graphics that shared it keep theirs, and
    // this one is scaled anew at its next draw.
    const auto keepOwnCopy = [this] { copyName_ = std::make_shared<const ScaledCopyName>(); };
    const PixelView mine = Pixels();
    // Blocks are composed along axes that are not mirrored, between graphics of one size.
    const bool usable = &From != this && From.copyName_ != copyName_ && !copy.pixels.empty() &&
                        copy.rect.Right > copy.rect.Left && copy.rect.Bottom > copy.rect.Top &&
                        mine.Data != nullptr && mine.Width == copy.sourceWidth &&
                        mine.Height == copy.sourceHeight && From.Width() == mine.Width &&
                        From.Height() == mine.Height;
    if (!usable) {
        keepOwnCopy();
        return;
    }
    if (!ScaledCopies::BlocksComeFrom(copy, From)) {
        if (!copies.ComposePendingBlocks(copy)) {
            keepOwnCopy();
            return;
        }
        // From is scaled once for the blocks that come from it, to this copy's rectangle. This
        // copy, just used, is not the one whose memory From's may take.
        const bool scaled = From.ScaledPixels(copy.rect, copy.area).Data != nullptr;
        const ScaledCopy* from = copies.Find(From);
        if (!scaled || from == nullptr || from->rect != copy.rect || from->area != copy.area) {
            keepOwnCopy();
            return;
        }
        copy.blocksFrom = From.copyName_;
    }
    const TRect block =
            Rect(std::max(Block.Left, 0), std::max(Block.Top, 0), std::min(Block.Right, mine.Width),
                 std::min(Block.Bottom, mine.Height));
    if (block.Left >= block.Right || block.Top >= block.Bottom)
        return;
    copy.pendingBlocks.push_back(block);
}

namespace stretch {

bool HasPendingBlocks() {
    return ScaledCopies::Process().HasPendingBlocks();
}

void ComposePendingBlocks() {
    ScaledCopies::Process().ComposeAllPendingBlocks();
}

}  // namespace stretch
