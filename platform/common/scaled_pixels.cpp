// A graphic's pixels as last scaled, kept with the graphic so that repainting an
// unchanged picture is a copy. "Unchanged" is decided on the pixels themselves
// (a copy of the source is kept and compared), not on change notices: a bitmap
// also changes through system calls on its device context that nothing sees.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/stretch.h"

struct TGraphic::ScaledCopy {
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<std::uint32_t> source;  // the pixels scaled, rows packed
    TRect rect{};
    TRect area{};                       // the part of rect computed
    std::vector<std::uint32_t> pixels;  // area's pixels, rows packed

    bool SourceIs(const PixelView& view) const {
        if (view.Width != sourceWidth || view.Height != sourceHeight)
            return false;
        const auto rowBytes = static_cast<std::size_t>(view.Width) * sizeof(std::uint32_t);
        for (int y = 0; y < view.Height; ++y) {
            if (std::memcmp(source.data() + static_cast<std::size_t>(y) * view.Width,
                            view.Data + static_cast<std::int64_t>(y) * view.Stride, rowBytes) != 0)
                return false;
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
    if (!scaled_)
        scaled_ = std::make_unique<ScaledCopy>();
    ScaledCopy& copy = *scaled_;
    if (!copy.Covers(Rect, Area) || !copy.SourceIs(source)) {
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
