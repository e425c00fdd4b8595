#include "platform/common/scaled_copies.h"

#include <algorithm>
#include <cstring>

#include "platform/common/pixel_runs.h"

namespace {

std::uint64_t copiesScaled = 0;

/// The destination indices [first, end) that show source indices [from, to) of an axis
/// from start over extent destination pixels: each destination pixel j belongs to the
/// source pixel floor(j * sourceLength / extent), so the blocks tile the destination.
void DestinationRange(std::int64_t start, std::int64_t extent, int sourceLength, int from, int to,
                      std::int64_t& first, std::int64_t& end) {
    const auto begin = [&](int s) {
        return start + (s * extent + sourceLength - 1) / sourceLength;
    };
    first = begin(from);
    end = begin(to);
}

/// Whether two names are the same one, also after its graphics are gone. Each may be held
/// strongly or weakly; neither is converted, which would count a reference up and down.
template <class A, class B>
bool SameName(const A& a, const B& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool ScaledCopy::Covers(const TRect& Rect, const TRect& Area) const {
    return !pixels.empty() && Rect == rect && Area.Left >= area.Left && Area.Top >= area.Top &&
           Area.Right <= area.Right && Area.Bottom <= area.Bottom;
}

bool ScaledCopy::Holds(const PixelView& Source, const TRect& Rect, const TRect& Area) const {
    if (!Covers(Rect, Area) || Source.Width != sourceWidth || Source.Height != sourceHeight)
        return false;
    const auto rowBytes = static_cast<std::size_t>(Source.Width) * sizeof(std::uint32_t);
    for (int y = 0; y < Source.Height; ++y) {
        if (std::memcmp(source.data() + static_cast<std::size_t>(y) * Source.Width,
                        Source.Data + static_cast<std::int64_t>(y) * Source.Stride, rowBytes) != 0)
            return false;
    }
    return true;
}

void ScaledCopy::KeepSource(const PixelView& Source) {
    sourceWidth = Source.Width;
    sourceHeight = Source.Height;
    source.resize(static_cast<std::size_t>(Source.Width) * Source.Height);
    for (int y = 0; y < Source.Height; ++y) {
        const std::uint32_t* row = Source.Data + static_cast<std::int64_t>(y) * Source.Stride;
        std::copy(row, row + Source.Width,
                  source.data() + static_cast<std::size_t>(y) * Source.Width);
    }
}

void ScaledCopy::LeaveScaling(const PixelView& Source, const TRect& Rect, const TRect& Area,
                              std::shared_ptr<const void> Owner) {
    blocksFrom.reset();
    pendingBlocks.clear();
    pixels.clear();  // its memory stays for the scaling
    heldOwner = std::move(Owner);
    held = heldOwner != nullptr ? Source : PixelView{};
    if (heldOwner != nullptr) {
        sourceWidth = Source.Width;
        sourceHeight = Source.Height;
        source.clear();
    } else if (Source.Data != source.data()) {
        KeepSource(Source);
    }
    rect = Rect;
    area = Area;
}

void ScaledCopy::ScaleLeft() {
    if (!HasScalingLeft())
        return;
    if (heldOwner != nullptr) {
        KeepSource(held);
        heldOwner.reset();
        held = PixelView{};
    }
    const int width = area.Right - area.Left;
    pixels.resize(static_cast<std::size_t>(width) *
                  static_cast<std::size_t>(area.Bottom - area.Top));
    stretch::Scale({source.data(), sourceWidth, sourceHeight, sourceWidth}, rect, area,
                   {pixels.data(), width});
    ++copiesScaled;
}

void ScaledCopy::Scale(const PixelView& Source, const TRect& Rect, const TRect& Area) {
    LeaveScaling(Source, Rect, Area);
    ScaleLeft();
}

PixelView ScaledCopy::View(const TRect& Area) const {
    const int stride = area.Right - area.Left;
    PixelView view;
    view.Data = pixels.data() + static_cast<std::int64_t>(Area.Top - area.Top) * stride +
                (Area.Left - area.Left);
    view.Width = Area.Right - Area.Left;
    view.Height = Area.Bottom - Area.Top;
    view.Stride = stride;
    return view;
}

bool ScaledCopy::ComposePendingBlocks(const ScaledCopy* From) {
    if (pendingBlocks.empty())
        return true;
    // The copy the blocks come from may have been given up or scaled anew since they came: to
    // other pixels (composed, they leave a source that differs from the graphic's, which its
    // next use finds) or to another rectangle, which cannot be composed at all.
    if (From == nullptr || From == this || From->pixels.empty() || From->rect != rect ||
        From->area != area || From->sourceWidth != sourceWidth ||
        From->sourceHeight != sourceHeight) {
        pendingBlocks.clear();
        return false;
    }
    const ScaledCopy& from = *From;
    std::sort(pendingBlocks.begin(), pendingBlocks.end(), [](const TRect& a, const TRect& b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    const std::int64_t width = static_cast<std::int64_t>(rect.Right) - rect.Left;
    const std::int64_t height = static_cast<std::int64_t>(rect.Bottom) - rect.Top;
    const std::int64_t stride = area.Right - area.Left;
    for (const TRect& block : pendingBlocks) {
        // The source pixels as the block brought them, kept to recognise the picture later.
        for (int y = block.Top; y < block.Bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * sourceWidth + block.Left;
            pixel_runs::Copy(from.source.data() + at, source.data() + at, block.Right - block.Left);
        }
        // The scaled block, from the scaled pixels of the graphic it came from.
        std::int64_t left = 0, right = 0, top = 0, bottom = 0;
        DestinationRange(rect.Left, width, sourceWidth, block.Left, block.Right, left, right);
        DestinationRange(rect.Top, height, sourceHeight, block.Top, block.Bottom, top, bottom);
        left = std::max<std::int64_t>(left, area.Left);
        right = std::min<std::int64_t>(right, area.Right);
        top = std::max<std::int64_t>(top, area.Top);
        bottom = std::min<std::int64_t>(bottom, area.Bottom);
        if (left >= right)
            continue;  // the block shows outside the area computed
        for (std::int64_t y = top; y < bottom; ++y) {
            const auto at = static_cast<std::size_t>((y - area.Top) * stride + (left - area.Left));
            pixel_runs::Copy(from.pixels.data() + at, pixels.data() + at, right - left);
        }
    }
    pendingBlocks.clear();
    return true;
}

void ScaledCopy::Forget() {
    sourceWidth = 0;
    sourceHeight = 0;
    source.clear();
    heldOwner.reset();
    held = PixelView{};
    rect = TRect{};
    area = TRect{};
    pixels.clear();
    streamed = false;
    blocksFrom.reset();
    pendingBlocks.clear();
}

ScaledCopies& ScaledCopies::Process() {
    static ScaledCopies store;
    return store;
}

template <class Held>
ScaledCopies::Entry* ScaledCopies::Lookup(const Held& Name) {
    // The most recently used first: a dissolve asks for the same copy at each of its blocks.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (SameName((*entry)->name, Name))
            return entry->get();
    }
    return nullptr;
}

void ScaledCopies::MakeMostRecent(Entry* Used) {
    if (entries_.back().get() == Used)
        return;
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [Used](const auto& entry) { return entry.get() == Used; });
    std::rotate(at, at + 1, entries_.end());
}

ScaledCopy* ScaledCopies::Find(const TGraphic& Graphic) {
    Entry* entry = Lookup(Graphic.copyName_);
    if (entry == nullptr)
        return nullptr;
    MakeMostRecent(entry);
    return &entry->copy;
}

ScaledCopy& ScaledCopies::For(const TGraphic& Graphic) {
    if (ScaledCopy* kept = Find(Graphic))
        return *kept;
    // The memory of a copy whose graphics are gone, else a new copy while there is room, else
    // the memory of the least recently used one.
    auto gone = std::find_if(entries_.begin(), entries_.end(),
                             [](const auto& entry) { return entry->name.expired(); });
    Entry* entry = nullptr;
    if (gone != entries_.end())
        entry = gone->get();
    else if (entries_.size() < MostKept)
        entry = entries_.emplace_back(std::make_unique<Entry>()).get();
    else
        entry = entries_.front().get();
    entry->name = Graphic.copyName_;
    entry->copy.Forget();
    MakeMostRecent(entry);
    return entry->copy;
}

bool ScaledCopies::BlocksComeFrom(const ScaledCopy& Copy, const TGraphic& Graphic) {
    return SameName(Copy.blocksFrom, Graphic.copyName_);  // Graphic keeps its name alive
}

bool ScaledCopies::ComposePendingBlocks(ScaledCopy& Copy) {
    if (Copy.pendingBlocks.empty())
        return true;
    const Entry* from = Lookup(Copy.blocksFrom);
    return Copy.ComposePendingBlocks(from != nullptr ? &from->copy : nullptr);
}

bool ScaledCopies::HasPendingBlocks() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->name.expired() && !entry->copy.pendingBlocks.empty();
    });
}

void ScaledCopies::ComposeAllPendingBlocks() {
    for (const auto& entry : entries_) {
        if (!entry->name.expired())
            ComposePendingBlocks(entry->copy);
    }
}

bool ScaledCopies::HasScalingLeft() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->name.expired() && entry->copy.HasScalingLeft();
    });
}

void ScaledCopies::ScaleAllLeft() {
    for (const auto& entry : entries_) {
        if (!entry->name.expired())
            entry->copy.ScaleLeft();
    }
}

namespace stretch {

std::uint64_t CopiesScaled() {
    return copiesScaled;
}

}  // namespace stretch
