// A graphic's pixels as last scaled, kept with the graphic so that repainting an
// unchanged picture is a copy, and a picture changed in places is scaled again
// only there. Changes are found on the pixels themselves (a copy of the source
// is kept and compared tile by tile), not through change notices: a bitmap also
// changes through system calls on its device context that nothing sees. Each
// scaled pixel depends on its own taps only, so a part scaled again is exactly
// what scaling all would give there.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/stretch.h"

struct TGraphic::ScaledCopy {
    static constexpr int kTile = 8;  // what is compared, and scaled again, at once

    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<std::uint32_t> source;  // the pixels scaled, rows packed
    TRect rect{};
    TRect area{};                       // the part of rect computed
    std::vector<std::uint32_t> pixels;  // area's pixels, rows packed

    /// The runs of tiles (kTile by kTile source pixels, along each band of kTile rows) whose
    /// pixels differ from the kept source, as source rectangles, left to right in each band.
    std::vector<TRect> ChangedRuns(const PixelView& view) const {
        std::vector<TRect> runs;
        const int columns = (sourceWidth + kTile - 1) / kTile;
        std::vector<bool> changed(static_cast<std::size_t>(columns));
        for (int top = 0; top < sourceHeight; top += kTile) {
            const int bottom = std::min(top + kTile, sourceHeight);
            std::fill(changed.begin(), changed.end(), false);
            for (int y = top; y < bottom; ++y) {
                const std::uint32_t* kept =
                        source.data() + static_cast<std::size_t>(y) * sourceWidth;
                const std::uint32_t* now = view.Data + static_cast<std::int64_t>(y) * view.Stride;
                for (int column = 0; column < columns; ++column) {
                    const int left = column * kTile;
                    const auto bytes =
                            static_cast<std::size_t>(std::min(kTile, sourceWidth - left)) *
                            sizeof(std::uint32_t);
                    if (!changed[static_cast<std::size_t>(column)] &&
                        std::memcmp(kept + left, now + left, bytes) != 0)
                        changed[static_cast<std::size_t>(column)] = true;
                }
            }
            for (int column = 0; column < columns;) {
                if (!changed[static_cast<std::size_t>(column)]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns && changed[static_cast<std::size_t>(column)])
                    ++column;
                runs.push_back(
                        ::Rect(first * kTile, top, std::min(column * kTile, sourceWidth), bottom));
            }
        }
        return runs;
    }

    /// Scales again the parts of the kept pixels that depend on the changed runs; false when
    /// that would not be cheaper than scaling all (or cannot be told), nothing promised then.
    bool ScaleAgain(const PixelView& view, const std::vector<TRect>& runs) {
        std::int64_t changedPixels = 0;
        for (const TRect& run : runs)
            changedPixels += std::int64_t{run.Right - run.Left} * (run.Bottom - run.Top);
        if (2 * changedPixels > std::int64_t{sourceWidth} * sourceHeight)
            return false;
        const int stride = area.Right - area.Left;
        for (const TRect& run : runs) {
            TRect dependent, part;
            if (!stretch::DependentPart(rect, sourceWidth, sourceHeight, run, dependent))
                return false;
            if (!stretch::VisiblePart(dependent, area, part))
                continue;
            stretch::Scale(
                    view, rect, part,
                    {pixels.data() + static_cast<std::int64_t>(part.Top - area.Top) * stride +
                             (part.Left - area.Left),
                     stride});
        }
        return true;
    }

    void KeepSource(const PixelView& view) {
        sourceWidth = view.Width;
        sourceHeight = view.Height;
        source.resize(static_cast<std::size_t>(view.Width) * view.Height);
        for (int y = 0; y < view.Height; ++y) {
            const std::uint32_t* row = view.Data + static_cast<std::int64_t>(y) * view.Stride;
            std::copy(row, row + view.Width,
                      source.data() + static_cast<std::size_t>(y) * view.Width);
        }
    }

    bool Covers(const TRect& wantedRect, const TRect& wantedArea) const {
        return !pixels.empty() && wantedRect == rect && wantedArea.Left >= area.Left &&
               wantedArea.Top >= area.Top && wantedArea.Right <= area.Right &&
               wantedArea.Bottom <= area.Bottom;
    }
};

TGraphic::TGraphic() = default;

TGraphic::TGraphic(const TGraphic& Other) : TObject(Other) {}

TGraphic::~TGraphic() = default;

PixelView TGraphic::ScaledPixels(const TRect& Rect, const TRect& Area) const {
    const PixelView source = Pixels();
    TRect part;
    if (source.Data == nullptr || source.Width <= 0 || source.Height <= 0 ||
        !stretch::VisiblePart(Rect, Area, part) || part != Area)
        return {};
    // At its own size the graphic's pixels are the result: nothing to scale or keep.
    if (Rect.Right - static_cast<std::int64_t>(Rect.Left) == source.Width &&
        Rect.Bottom - static_cast<std::int64_t>(Rect.Top) == source.Height) {
        PixelView view = source;
        view.Data += static_cast<std::int64_t>(Area.Top - Rect.Top) * source.Stride +
                     (Area.Left - Rect.Left);
        view.Width = Area.Right - Area.Left;
        view.Height = Area.Bottom - Area.Top;
        return view;
    }
    if (!scaled_)
        scaled_ = std::make_unique<ScaledCopy>();
    ScaledCopy& copy = *scaled_;
    // Kept pixels of the same picture are brought up to date where it changed (a dissolve
    // changes it block by block); anything else is scaled anew.
    bool current = false;
    if (copy.Covers(Rect, Area) && source.Width == copy.sourceWidth &&
        source.Height == copy.sourceHeight) {
        const std::vector<TRect> runs = copy.ChangedRuns(source);
        current = runs.empty() || copy.ScaleAgain(source, runs);
        if (current && !runs.empty())
            copy.KeepSource(source);
    }
    if (!current) {
        copy.KeepSource(source);
        copy.rect = Rect;
        copy.area = Area;
        const int width = Area.Right - Area.Left;
        copy.pixels.resize(static_cast<std::size_t>(width) *
                           static_cast<std::size_t>(Area.Bottom - Area.Top));
        stretch::Scale(source, Rect, Area, {copy.pixels.data(), width});
    }
    const int stride = copy.area.Right - copy.area.Left;
    PixelView view;
    view.Data = copy.pixels.data() + static_cast<std::int64_t>(Area.Top - copy.area.Top) * stride +
                (Area.Left - copy.area.Left);
    view.Width = Area.Right - Area.Left;
    view.Height = Area.Bottom - Area.Top;
    view.Stride = stride;
    return view;
}

namespace stretch {

PixelView PixelsToDraw(const TCanvas* Canvas, const TGraphic& Graphic, const TRect& Rect,
                       const TRect& Area, std::vector<std::uint32_t>& Storage) {
    PixelView pixels = Graphic.ScaledPixels(Rect, Area);
    const auto* bitmap = dynamic_cast<const TBitmap*>(&Graphic);
    if (pixels.Data == nullptr || bitmap == nullptr ||
        const_cast<TBitmap*>(bitmap)->Canvas() != Canvas)
        return pixels;
    return Packed(pixels, Storage);
}

}  // namespace stretch
