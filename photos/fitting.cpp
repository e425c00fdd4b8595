// The photo is scaled as stored and turned afterwards, at the frame's size: the stretch rule
// treats both axes alike, so the result is the same as turning first, and a large photo is
// never copied at its full size.
#include "fitting.h"

#include <algorithm>
#include <utility>

#include "platform/common/stretch.h"

namespace photoset {

namespace {

bool TurnsAQuarter(int orientation) {
    return orientation >= 5;
}

/// a * b / c to the nearest integer, at least 1.
int Proportion(std::int64_t a, std::int64_t b, std::int64_t c) {
    return static_cast<int>(std::max<std::int64_t>(1, (2 * a * b + c) / (2 * c)));
}

/// Where the pixel (x, y) of the shown photo lies in the stored one (width x height as stored).
void StoredPoint(int orientation, int width, int height, int x, int y, int& storedX, int& storedY) {
    switch (orientation) {
        case 2:
            storedX = width - 1 - x, storedY = y;
            break;
        case 3:
            storedX = width - 1 - x, storedY = height - 1 - y;
            break;
        case 4:
            storedX = x, storedY = height - 1 - y;
            break;
        case 5:
            storedX = y, storedY = x;
            break;
        case 6:
            storedX = y, storedY = height - 1 - x;
            break;
        case 7:
            storedX = width - 1 - y, storedY = height - 1 - x;
            break;
        case 8:
            storedX = width - 1 - y, storedY = x;
            break;
        default:
            storedX = x, storedY = y;
            break;
    }
}

/// The part of the stored photo that a part of the shown photo comes from.
TRect StoredRect(int orientation, int width, int height, const TRect& shown) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    StoredPoint(orientation, width, height, shown.Left, shown.Top, x0, y0);
    StoredPoint(orientation, width, height, shown.Right - 1, shown.Bottom - 1, x1, y1);
    return Rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
}

}  // namespace

Placement Place(int width, int height, int frameWidth, int frameHeight, FitMode mode) {
    Placement placement;
    // Wider than the frame (or as wide): the width decides a fit, the height a fill.
    const bool wider = std::int64_t{width} * frameHeight >= std::int64_t{height} * frameWidth;
    if (mode == FitMode::Fit) {
        placement.Source = Rect(0, 0, width, height);
        if (wider) {
            const int shownHeight = std::min(frameHeight, Proportion(height, frameWidth, width));
            const int top = (frameHeight - shownHeight) / 2;
            placement.Target = Rect(0, top, frameWidth, top + shownHeight);
        } else {
            const int shownWidth = std::min(frameWidth, Proportion(width, frameHeight, height));
            const int left = (frameWidth - shownWidth) / 2;
            placement.Target = Rect(left, 0, left + shownWidth, frameHeight);
        }
    } else {
        placement.Target = Rect(0, 0, frameWidth, frameHeight);
        if (wider) {
            const int keptWidth = std::min(width, Proportion(height, frameWidth, frameHeight));
            const int left = (width - keptWidth) / 2;
            placement.Source = Rect(left, 0, left + keptWidth, height);
        } else {
            const int keptHeight = std::min(height, Proportion(width, frameHeight, frameWidth));
            const int top = (height - keptHeight) / 2;
            placement.Source = Rect(0, top, width, top + keptHeight);
        }
    }
    return placement;
}

void ShownSize(const Photo& photo, int& width, int& height) {
    width = TurnsAQuarter(photo.Orientation) ? photo.Height : photo.Width;
    height = TurnsAQuarter(photo.Orientation) ? photo.Width : photo.Height;
}

bool LargeEnoughFor(int width, int height, int orientation,
                    const std::vector<FrameRequest>& frames) {
    const bool quarter = TurnsAQuarter(orientation);
    const int shownWidth = quarter ? height : width;
    const int shownHeight = quarter ? width : height;
    for (const FrameRequest& frame : frames) {
        const Placement placement =
                Place(shownWidth, shownHeight, frame.Width, frame.Height, frame.Mode);
        if (placement.Source.Right - placement.Source.Left <
                    placement.Target.Right - placement.Target.Left ||
            placement.Source.Bottom - placement.Source.Top <
                    placement.Target.Bottom - placement.Target.Top)
            return false;
    }
    return true;
}

SizeCheck LargeEnoughFor(std::vector<FrameRequest> frames) {
    return [frames = std::move(frames)](int width, int height, int orientation) {
        return LargeEnoughFor(width, height, orientation, frames);
    };
}

Picture FitToFrame(const Photo& photo, int frameWidth, int frameHeight, FitMode mode) {
    int shownWidth = 0, shownHeight = 0;
    ShownSize(photo, shownWidth, shownHeight);
    const Placement placement = Place(shownWidth, shownHeight, frameWidth, frameHeight, mode);

    // Scale the stored part to the target's size as stored.
    const TRect part = StoredRect(photo.Orientation, photo.Width, photo.Height, placement.Source);
    PixelView source;
    source.Data =
            photo.Pixels.data() + static_cast<std::size_t>(part.Top) * photo.Width + part.Left;
    source.Width = part.Right - part.Left;
    source.Height = part.Bottom - part.Top;
    source.Stride = photo.Width;
    const int targetWidth = placement.Target.Right - placement.Target.Left;
    const int targetHeight = placement.Target.Bottom - placement.Target.Top;
    const bool quarter = TurnsAQuarter(photo.Orientation);
    const int scaledWidth = quarter ? targetHeight : targetWidth;
    const int scaledHeight = quarter ? targetWidth : targetHeight;
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(scaledWidth) * scaledHeight);
    const TRect whole = Rect(0, 0, scaledWidth, scaledHeight);
    stretch::Scale(source, whole, whole, stretch::PixelTarget{scaled.data(), scaledWidth});

    // Turn it into its place on black.
    Picture picture;
    picture.Width = frameWidth;
    picture.Height = frameHeight;
    picture.Pixels.assign(static_cast<std::size_t>(frameWidth) * frameHeight, 0);
    for (int y = 0; y < targetHeight; ++y) {
        std::uint32_t* row = picture.Pixels.data() +
                             static_cast<std::size_t>(placement.Target.Top + y) * frameWidth +
                             placement.Target.Left;
        for (int x = 0; x < targetWidth; ++x) {
            int storedX = 0, storedY = 0;
            StoredPoint(photo.Orientation, scaledWidth, scaledHeight, x, y, storedX, storedY);
            row[x] = scaled[static_cast<std::size_t>(storedY) * scaledWidth + storedX];
        }
    }
    return picture;
}

}  // namespace photoset
