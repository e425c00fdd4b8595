// The preview: the show's 1024 x 768 screen scaled into the preview's box, the photo where the
// fitting code puts it, the black bars of Fit and the crop of Fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/window/preview_geometry.h"

namespace {

using photoset::FitMode;

std::string Describe(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

std::string Describe(const std::vector<TRect>& rects) {
    std::string text;
    for (const TRect& r : rects)
        text += Describe(r);
    return text;
}

struct PreviewCase {
    const char* Name;
    int Width, Height;
    FitMode Mode;
    int BoxWidth, BoxHeight;
    TRect Screen, Picture;
    std::string Bars;
    TRect Crop;
};

const PreviewCase kCases[] = {
        // At the show's own size the preview is the show's picture.
        {"16:9 fit, full size",
         1920,
         1080,
         FitMode::Fit,
         1024,
         768,
         {0, 0, 1024, 768},
         {0, 96, 1024, 672},
         "(0, 0, 1024, 96)(0, 672, 1024, 768)",
         {0, 0, 1920, 1080}},
        {"16:9 fill, full size",
         1920,
         1080,
         FitMode::Fill,
         1024,
         768,
         {0, 0, 1024, 768},
         {0, 0, 1024, 768},
         "",
         {240, 0, 1680, 1080}},
        // Half size: everything halves.
        {"portrait fit, half",
         3000,
         4000,
         FitMode::Fit,
         512,
         384,
         {0, 0, 512, 384},
         {112, 0, 400, 384},
         "(0, 0, 112, 384)(400, 0, 512, 384)",
         {0, 0, 3000, 4000}},
        {"portrait fill, half",
         3000,
         4000,
         FitMode::Fill,
         512,
         384,
         {0, 0, 512, 384},
         {0, 0, 512, 384},
         "",
         {0, 875, 3000, 3125}},
        // A box of another shape: the screen keeps 4:3, centred.
        {"4:3 fit in a wide box",
         4000,
         3000,
         FitMode::Fit,
         600,
         300,
         {100, 0, 500, 300},
         {100, 0, 500, 300},
         "",
         {0, 0, 4000, 3000}},
        {"square fit in a tall box",
         1000,
         1000,
         FitMode::Fit,
         400,
         500,
         {0, 100, 400, 400},
         {50, 100, 350, 400},
         "(0, 100, 50, 400)(350, 100, 400, 400)",
         {0, 0, 1000, 1000}},
        // A box squeezed to nothing draws nothing, and does not divide by zero.
        {"empty box",
         4000,
         3000,
         FitMode::Fit,
         0,
         0,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         "",
         {0, 0, 4000, 3000}},
};

TEST(MakerPreview, PlacesThePhotoAsTheShowDrawsIt) {
    for (const PreviewCase& c : kCases) {
        const maker::PreviewGeometry geometry =
                maker::LayOutPreview(c.Width, c.Height, c.Mode, c.BoxWidth, c.BoxHeight);
        EXPECT_EQ(Describe(geometry.Screen), Describe(c.Screen)) << c.Name;
        EXPECT_EQ(Describe(geometry.Picture), Describe(c.Picture)) << c.Name;
        EXPECT_EQ(Describe(geometry.Bars), c.Bars) << c.Name;
        EXPECT_EQ(Describe(geometry.Crop), Describe(c.Crop)) << c.Name;
    }
}

TEST(MakerPreview, CaptionSaysWhatFitLeavesBlackAndFillCrops) {
    struct Case {
        int Width, Height;
        FitMode Mode;
        const char* Caption;
    };
    const Case cases[] = {
            {4000, 3000, FitMode::Fit, "Fit: the whole photo fills the screen."},
            {1920, 1080, FitMode::Fit, "Fit: the whole photo, with black bars above and below."},
            {3000, 4000, FitMode::Fit,
             "Fit: the whole photo, with black bars at the left and right."},
            {1920, 1080, FitMode::Fill,
             "Fill: 480 of the photo's 1920 columns cropped, half at each side."},
            {3000, 4000, FitMode::Fill,
             "Fill: 1750 of the photo's 4000 rows cropped, half at the top and half at the "
             "bottom."},
            {4000, 3000, FitMode::Fill, "Fill: the whole photo fills the screen."},
    };
    for (const Case& c : cases) {
        const maker::PreviewGeometry geometry =
                maker::LayOutPreview(c.Width, c.Height, c.Mode, 424, 318);
        EXPECT_EQ(maker::DescribePreview(geometry, c.Width, c.Height, c.Mode), c.Caption)
                << c.Width << " x " << c.Height;
    }
}

}  // namespace
