// Where the preview draws a photo: the show's 1024 x 768 screen scaled into the preview's box,
// and in it the photo as the fitting code places it (the black bars of Fit, the crop of Fill).
#pragma once

#include <string>
#include <vector>

#include "fitting.h"

namespace maker {

struct PreviewGeometry {
    TRect Screen;             // the 1024 x 768 screen in the box, as large as fits, centred
    TRect Picture;            // the photo's part of it
    std::vector<TRect> Bars;  // the black rest of the screen (Fit of another shape)
    TRect Crop;               // the part of the photo shown (in its shown orientation)
};

/// The preview of a photo of width x height (as shown) in a box of that size.
PreviewGeometry LayOutPreview(int width, int height, photoset::FitMode mode, int boxWidth,
                              int boxHeight);

/// The preview's caption: what Fit left black or Fill cropped of a photo of width x height.
std::string DescribePreview(const PreviewGeometry& geometry, int width, int height,
                            photoset::FitMode mode);

}  // namespace maker
