// How a photo becomes a picture of the show: turned as its EXIF orientation says, then fitted
// to a frame (the whole photo on black, or the frame filled and the photo cropped evenly), and
// scaled once by the platform's stretch rule, the averaging the show itself draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "photo.h"
#include "platform/types.h"

namespace photoset {

enum class FitMode { Fit, Fill };

/// Which part of the photo (in its shown orientation) goes where in the frame.
struct Placement {
    TRect Source;  // a part of the photo as shown
    TRect Target;  // its place in the frame
};

/// The placement of a photo of width x height (as shown) in a frame: Fit keeps the whole
/// photo, as large as fits, centred; Fill covers the frame and crops the photo's longer
/// side by the same amount at both ends (the odd pixel at the right or bottom). Sizes round
/// to the nearest pixel and are at least 1.
Placement Place(int width, int height, int frameWidth, int frameHeight, FitMode mode);

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, rows top to bottom
};

/// A picture to be made of a photo: its frame and how the photo goes in.
struct FrameRequest {
    int Width = 0;
    int Height = 0;
    FitMode Mode = FitMode::Fit;
};

/// The photo's width and height as shown (a quarter turn swaps them).
void ShownSize(const Photo& photo, int& width, int& height);
/// Whether a photo of width x height as stored, turned by orientation, is at least as large
/// as each frame takes of it on both sides, so that every picture is scaled down from it.
bool LargeEnoughFor(int width, int height, int orientation,
                    const std::vector<FrameRequest>& frames);
/// The same as a check for a decoder (a copy of the frames is kept).
SizeCheck LargeEnoughFor(std::vector<FrameRequest> frames);
/// The photo fitted to a frame of that size, black beyond it.
Picture FitToFrame(const Photo& photo, int frameWidth, int frameHeight, FitMode mode);

}  // namespace photoset
