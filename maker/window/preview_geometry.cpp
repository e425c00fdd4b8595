#include "maker/window/preview_geometry.h"

#include <algorithm>
#include <cstdint>

#include "photo_set.h"

namespace maker {

namespace {

/// value * to / from, to the nearest integer.
int Scaled(int value, int to, int from) {
    return static_cast<int>((2 * std::int64_t{value} * to + from) / (2 * std::int64_t{from}));
}

}  // namespace

PreviewGeometry LayOutPreview(int width, int height, photoset::FitMode mode, int boxWidth,
                              int boxHeight) {
    using photoset::kFrameHeight;
    using photoset::kFrameWidth;
    PreviewGeometry geometry;
    boxWidth = std::max(boxWidth, 0);
    boxHeight = std::max(boxHeight, 0);
    // The screen keeps its 4:3 shape inside the box.
    int screenWidth = boxWidth;
    int screenHeight = Scaled(boxWidth, kFrameHeight, kFrameWidth);
    if (screenHeight > boxHeight) {
        screenHeight = boxHeight;
        screenWidth = Scaled(boxHeight, kFrameWidth, kFrameHeight);
    }
    const int left = (boxWidth - screenWidth) / 2;
    const int top = (boxHeight - screenHeight) / 2;
    geometry.Screen = Rect(left, top, left + screenWidth, top + screenHeight);

    const photoset::Placement placement = photoset::Place(std::max(width, 1), std::max(height, 1),
                                                          kFrameWidth, kFrameHeight, mode);
    geometry.Crop = placement.Source;
    const TRect& target = placement.Target;
    geometry.Picture = Rect(left + Scaled(target.Left, screenWidth, kFrameWidth),
                            top + Scaled(target.Top, screenHeight, kFrameHeight),
                            left + Scaled(target.Right, screenWidth, kFrameWidth),
                            top + Scaled(target.Bottom, screenHeight, kFrameHeight));
    const TRect& screen = geometry.Screen;
    const TRect& picture = geometry.Picture;
    if (picture.Top > screen.Top)
        geometry.Bars.push_back(Rect(screen.Left, screen.Top, screen.Right, picture.Top));
    if (picture.Bottom < screen.Bottom)
        geometry.Bars.push_back(Rect(screen.Left, picture.Bottom, screen.Right, screen.Bottom));
    if (picture.Left > screen.Left)
        geometry.Bars.push_back(Rect(screen.Left, picture.Top, picture.Left, picture.Bottom));
    if (picture.Right < screen.Right)
        geometry.Bars.push_back(Rect(picture.Right, picture.Top, screen.Right, picture.Bottom));
    return geometry;
}

std::string DescribePreview(const PreviewGeometry& geometry, int width, int height,
                            photoset::FitMode mode) {
    if (mode == photoset::FitMode::Fit) {
        if (geometry.Bars.empty())
            return "Fit: the whole photo fills the screen.";
        const bool aboveAndBelow = geometry.Picture.Top > geometry.Screen.Top;
        return std::string("Fit: the whole photo, with black bars ") +
               (aboveAndBelow ? "above and below." : "at the left and right.");
    }
    const TRect& crop = geometry.Crop;
    const int croppedWidth = width - (crop.Right - crop.Left);
    const int croppedHeight = height - (crop.Bottom - crop.Top);
    if (croppedWidth > 0)
        return "Fill: " + std::to_string(croppedWidth) + " of the photo's " +
               std::to_string(width) + " columns cropped, half at each side.";
    if (croppedHeight > 0)
        return "Fill: " + std::to_string(croppedHeight) + " of the photo's " +
               std::to_string(height) + " rows cropped, half at the top and half at the bottom.";
    return "Fill: the whole photo fills the screen.";
}

}  // namespace maker
