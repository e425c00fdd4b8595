// The fitting rule: where a photo of each shape lands in the show's frame with --fit and
// --fill, how each EXIF orientation turns it, and what fills the rest.
#include <gtest/gtest.h>

#include <string>

#include "fitting.h"
#include "photo.h"
#include "photo_files.h"
#include "photo_set.h"

namespace {

using photoset::FitMode;

struct PlaceCase {
    const char* Name;
    int Width;
    int Height;
    FitMode Mode;
    TRect Source;
    TRect Target;
};

const PlaceCase kPlaceCases[] = {
        {"landscape 4:3, fit", 4000, 3000, FitMode::Fit, {0, 0, 4000, 3000}, {0, 0, 1024, 768}},
        {"landscape 4:3, fill", 4000, 3000, FitMode::Fill, {0, 0, 4000, 3000}, {0, 0, 1024, 768}},
        {"landscape 16:9, fit", 1920, 1080, FitMode::Fit, {0, 0, 1920, 1080}, {0, 96, 1024, 672}},
        {"landscape 16:9, fill",
         1920,
         1080,
         FitMode::Fill,
         {240, 0, 1680, 1080},
         {0, 0, 1024, 768}},
        {"portrait 3:4, fit", 3000, 4000, FitMode::Fit, {0, 0, 3000, 4000}, {224, 0, 800, 768}},
        {"portrait 3:4, fill", 3000, 4000, FitMode::Fill, {0, 875, 3000, 3125}, {0, 0, 1024, 768}},
        {"square, fit", 1000, 1000, FitMode::Fit, {0, 0, 1000, 1000}, {128, 0, 896, 768}},
        {"square, fill", 1000, 1000, FitMode::Fill, {0, 125, 1000, 875}, {0, 0, 1024, 768}},
        // Smaller than the frame: enlarged like any other.
        {"small 320x200, fit", 320, 200, FitMode::Fit, {0, 0, 320, 200}, {0, 64, 1024, 704}},
        {"small 320x200, fill", 320, 200, FitMode::Fill, {26, 0, 293, 200}, {0, 0, 1024, 768}},
        // An odd difference crops its extra pixel at the right.
        {"odd crop, fill", 1001, 750, FitMode::Fill, {0, 0, 1000, 750}, {0, 0, 1024, 768}},
        // A sliver keeps at least one pixel.
        {"panorama 10000x10, fit", 10000, 10, FitMode::Fit, {0, 0, 10000, 10}, {0, 383, 1024, 384}},
        {"one pixel, fill", 1, 1, FitMode::Fill, {0, 0, 1, 1}, {0, 0, 1024, 768}},
};

std::string Describe(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

TEST(PhotoFitting, PlacesEveryShapeByTheRule) {
    for (const PlaceCase& c : kPlaceCases) {
        const photoset::Placement placement = photoset::Place(c.Width, c.Height, 1024, 768, c.Mode);
        EXPECT_EQ(Describe(placement.Source), Describe(c.Source)) << c.Name;
        EXPECT_EQ(Describe(placement.Target), Describe(c.Target)) << c.Name;
    }
}

constexpr std::uint32_t kRed = 0xE02020;
constexpr std::uint32_t kGreen = 0x20C040;
constexpr std::uint32_t kBlue = 0x2040E0;
constexpr std::uint32_t kWhite = 0xF0F0F0;

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                        static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

std::uint32_t At(const photoset::Picture& picture, int x, int y) {
    return picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
}

photoset::Picture Fitted(const std::vector<std::uint8_t>& file, FitMode mode, int width = 1024,
                         int height = 768) {
    return photoset::FitToFrame(photoset::DecodePhoto(file), width, height, mode);
}

struct OrientationCase {
    int Orientation;
    // What shows in the shown photo's quarters, as the stored photo's quarters (0 top left,
    // 1 top right, 2 bottom left, 3 bottom right): top left, top right, bottom left, bottom right.
    int Shown[4];
};

// The EXIF orientations: 1 as stored, 2 mirrored, 3 half a turn, 4 upside down mirrored,
// 5 mirrored along the main diagonal, 6 a quarter turn clockwise, 7 mirrored along the other
// diagonal, 8 a quarter turn anticlockwise.
const OrientationCase kOrientationCases[] = {
        {1, {0, 1, 2, 3}}, {2, {1, 0, 3, 2}}, {3, {3, 2, 1, 0}}, {4, {2, 3, 0, 1}},
        {5, {0, 2, 1, 3}}, {6, {2, 0, 3, 1}}, {7, {3, 1, 2, 0}}, {8, {1, 3, 0, 2}},
};

TEST(PhotoFitting, TurnsEachExifOrientationUpright) {
    const std::uint32_t stored[] = {kRed, kGreen, kBlue, kWhite};
    const auto file = [&](int orientation) {
        return photo_files::Jpeg(
                photo_files::Quarters(400, 300, stored[0], stored[1], stored[2], stored[3]),
                orientation);
    };
    for (const OrientationCase& c : kOrientationCases) {
        const photoset::Picture picture = Fitted(file(c.Orientation), FitMode::Fit);
        // 400 x 300 shown upright fills the frame; turned a quarter it is 576 x 768, centred.
        const bool quarter = c.Orientation >= 5;
        const TRect shown = quarter ? Rect(224, 0, 800, 768) : Rect(0, 0, 1024, 768);
        const int w = shown.Right - shown.Left;
        const int h = shown.Bottom - shown.Top;
        const int xs[] = {shown.Left + w / 4, shown.Left + 3 * w / 4};
        const int ys[] = {h / 4, 3 * h / 4};
        for (int quarterIndex = 0; quarterIndex < 4; ++quarterIndex) {
            const std::uint32_t seen = At(picture, xs[quarterIndex % 2], ys[quarterIndex / 2]);
            EXPECT_LE(Distance(seen, stored[c.Shown[quarterIndex]]), 24)
                    << "orientation " << c.Orientation << ", quarter " << quarterIndex;
        }
        // Black beside a turned photo, which is narrower than the frame.
        for (const int x : {100, 923}) {
            if (quarter)
                EXPECT_EQ(At(picture, x, 384), 0U) << "orientation " << c.Orientation;
            else
                EXPECT_NE(At(picture, x, 384), 0U) << "orientation " << c.Orientation;
        }
    }
}

TEST(PhotoFitting, FitShowsTheWholePhotoOnBlackAndFillCropsBothSidesEvenly) {
    // 1600 x 900 with 200-pixel bands at both ends: a fill to 4:3 keeps 1200 pixels of the
    // width, cutting exactly the bands; a fit shows them, on black above and below.
    const auto file = photo_files::Png(photo_files::Bands(1600, 900, 200, kRed, kGreen, kBlue));
    const photoset::Picture fit = Fitted(file, FitMode::Fit);
    const photoset::Picture fill = Fitted(file, FitMode::Fill);
    struct Point {
        int X;
        int Y;
        std::uint32_t Fit;
        std::uint32_t Fill;
    };
    const Point points[] = {
            {512, 40, 0, kGreen},       {512, 727, 0, kGreen},      {60, 384, kRed, kGreen},
            {963, 384, kBlue, kGreen},  {512, 384, kGreen, kGreen}, {3, 384, kRed, kGreen},
            {1020, 384, kBlue, kGreen},
    };
    for (const Point& p : points) {
        EXPECT_LE(Distance(At(fit, p.X, p.Y), p.Fit), 6) << "fit at " << p.X << ", " << p.Y;
        EXPECT_LE(Distance(At(fill, p.X, p.Y), p.Fill), 6) << "fill at " << p.X << ", " << p.Y;
    }
    // The shown photo covers rows 96 to 671 (576 rows): black just outside.
    EXPECT_EQ(At(fit, 512, 95), 0U);
    EXPECT_EQ(At(fit, 512, 672), 0U);
    EXPECT_LE(Distance(At(fit, 512, 96), kGreen), 6);
    EXPECT_LE(Distance(At(fit, 512, 671), kGreen), 6);
}

TEST(PhotoFitting, TransparencyLiesOnBlack) {
    const auto file = photo_files::Png(photo_files::Bands(64, 48, 0, 0, 0xC08040, 0), 128);
    const photoset::Picture picture = Fitted(file, FitMode::Fit);
    EXPECT_LE(Distance(At(picture, 512, 384), 0x604020), 3);
}

TEST(PhotoFitting, MakesThePreviewAndTheIconFromTheFirstPhotoOnly) {
    const std::string path = ::testing::TempDir() + "photoset_first.jpg";
    photo_files::WriteFile(
            path, photo_files::Jpeg(photo_files::Quarters(400, 300, kRed, kRed, kRed, kRed)));
    const photoset::Made first = photoset::MakePictures(path, FitMode::Fit, true);
    const photoset::Made later = photoset::MakePictures(path, FitMode::Fit, false);
    ASSERT_EQ(first.Refusal, "");
    const photoset::Photo frame = photoset::DecodePhoto(first.Frame);
    const photoset::Photo preview = photoset::DecodePhoto(first.Preview);
    EXPECT_EQ(frame.Width, 1024);
    EXPECT_EQ(frame.Height, 768);
    EXPECT_EQ(preview.Width, 154);
    EXPECT_EQ(preview.Height, 115);
    EXPECT_LE(Distance(preview.Pixels[115 / 2 * 154 + 77], kRed), 24);
    // An icon file: reserved 0, type 1, ten images.
    ASSERT_GE(first.Icon.size(), 6U);
    EXPECT_EQ(first.Icon[2], 1);
    EXPECT_EQ(first.Icon[4], 10);
    EXPECT_TRUE(later.Preview.empty());
    EXPECT_TRUE(later.Icon.empty());
    EXPECT_EQ(later.Frame, first.Frame);
}

struct SizeCase {
    const char* Name;
    int Width;  // as stored
    int Height;
    int Orientation;
    FitMode Mode;
    bool First;  // with the preview and the icon's squares
    bool LargeEnough;
};

const SizeCase kSizeCases[] = {
        {"4:3 at the frame's size", 1024, 768, 1, FitMode::Fit, false, true},
        {"4:3 a pixel smaller", 1023, 767, 1, FitMode::Fit, false, false},
        {"4:3 larger", 1500, 1125, 1, FitMode::Fit, false, true},
        {"16:9, fit needs the width only", 1024, 576, 1, FitMode::Fit, false, true},
        {"16:9, fill needs the height", 1024, 576, 1, FitMode::Fill, false, false},
        {"16:9, fill at the height", 1366, 768, 1, FitMode::Fill, false, true},
        {"stored turned, shown 4:3", 768, 1024, 6, FitMode::Fit, false, true},
        {"portrait 700x1000 fits the frame's height", 700, 1000, 1, FitMode::Fit, false, true},
        {"the same shown turned, 1000 wide", 700, 1000, 6, FitMode::Fit, false, false},
        {"a strip fits the frame", 2000, 250, 1, FitMode::Fit, false, true},
        {"the first strip's icon needs 256 rows", 2000, 250, 1, FitMode::Fit, true, false},
        {"the first photo at the frame's size", 1024, 768, 1, FitMode::Fit, true, true},
};

TEST(PhotoFitting, APhotoIsLargeEnoughWhenEveryPictureIsScaledDownFromIt) {
    for (const SizeCase& c : kSizeCases) {
        EXPECT_EQ(photoset::LargeEnoughFor(c.Width, c.Height, c.Orientation,
                                           photoset::PicturesOfPhoto(c.Mode, c.First)),
                  c.LargeEnough)
                << c.Name;
    }
}

struct ReducedCase {
    const char* Name;
    int Width;  // as stored
    int Height;
    int Orientation;
    FitMode Mode;
    int DecodedWidth;
    int DecodedHeight;
};

const ReducedCase kReducedCases[] = {
        // 3/8 would give 900 x 675, less than the frame.
        {"4:3 at half", 2400, 1800, 1, FitMode::Fit, 1200, 900},
        {"turned, at half", 1800, 2400, 6, FitMode::Fit, 900, 1200},
        // Fill keeps 2400 x 600's middle 800 x 600: the frame needs more, so the full size.
        {"a strip filled at full size", 2400, 600, 1, FitMode::Fill, 2400, 600},
        {"smaller than the frame", 640, 480, 1, FitMode::Fit, 640, 480},
};

TEST(PhotoFitting, AJpegIsDecodedAtTheSmallestScaleItsPicturesAllow) {
    for (const ReducedCase& c : kReducedCases) {
        const auto file = photo_files::Jpeg(
                photo_files::Quarters(c.Width, c.Height, kRed, kGreen, kBlue, kWhite),
                c.Orientation);
        const photoset::Photo reduced = photoset::DecodePhoto(
                file, photoset::LargeEnoughFor(photoset::PicturesOfPhoto(c.Mode, false)));
        EXPECT_EQ(reduced.Width, c.DecodedWidth) << c.Name;
        EXPECT_EQ(reduced.Height, c.DecodedHeight) << c.Name;
        EXPECT_EQ(reduced.Orientation, c.Orientation == 0 ? 1 : c.Orientation) << c.Name;

        // The picture differs from the full decode's only by the scaling's rounding.
        const photoset::Photo full = photoset::DecodePhoto(file);
        const photoset::Picture fromReduced = photoset::FitToFrame(reduced, 1024, 768, c.Mode);
        const photoset::Picture fromFull = photoset::FitToFrame(full, 1024, 768, c.Mode);
        for (const int x : {100, 400, 624, 924}) {
            for (const int y : {200, 568}) {
                EXPECT_LE(Distance(At(fromReduced, x, y), At(fromFull, x, y)), 12)
                        << c.Name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(PhotoFitting, PlacesRepeatThePhotosFromTheFirst) {
    const std::vector<int> three = photoset::PhotoOfPlace(3);
    ASSERT_EQ(three.size(), 19U);
    for (std::size_t place = 0; place < three.size(); ++place)
        EXPECT_EQ(three[place], static_cast<int>(place % 3)) << "place " << place;
    const std::vector<int> nineteen = photoset::PhotoOfPlace(19);
    for (std::size_t place = 0; place < nineteen.size(); ++place)
        EXPECT_EQ(nineteen[place], static_cast<int>(place));
}

}  // namespace
