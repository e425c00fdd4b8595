// The maker window's layout: at every resolution each control lies inside the client area and
// none overlaps another, so nothing is clipped or hidden.
#include <gtest/gtest.h>

#include <string>

#include "maker/window/window_layout.h"

namespace {

std::string Describe(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST(MakerWindowLayout, EveryControlIsInsideAndApartAtEachResolution) {
    for (const int dpi : {96, 120, 144, 168, 192, 288}) {
        const maker::WindowLayout layout = maker::LayOutWindow(dpi);
        EXPECT_EQ(layout.Controls.size(), 18u);
        for (std::size_t i = 0; i < layout.Controls.size(); ++i) {
            const TRect& bounds = layout.Controls[i].Bounds;
            EXPECT_GE(bounds.Left, 0) << dpi << " dpi, control " << i;
            EXPECT_GE(bounds.Top, 0) << dpi << " dpi, control " << i;
            EXPECT_LE(bounds.Right, layout.ClientWidth) << dpi << " dpi, control " << i;
            EXPECT_LE(bounds.Bottom, layout.ClientHeight) << dpi << " dpi, control " << i;
            EXPECT_LT(bounds.Left, bounds.Right) << dpi << " dpi, control " << i;
            EXPECT_LT(bounds.Top, bounds.Bottom) << dpi << " dpi, control " << i;
            for (std::size_t j = i + 1; j < layout.Controls.size(); ++j)
                EXPECT_FALSE(Overlap(bounds, layout.Controls[j].Bounds))
                        << dpi << " dpi: controls " << i << " and " << j
                        << " overlap: " << Describe(bounds) << " "
                        << Describe(layout.Controls[j].Bounds);
        }
    }
}

TEST(MakerWindowLayout, ScalesTheDesignAndRoundsHalfAwayFromZero) {
    const maker::WindowLayout at96 = maker::LayOutWindow(96);
    EXPECT_EQ(at96.ClientWidth, 860);
    EXPECT_EQ(at96.ClientHeight, 560);
    EXPECT_EQ(Describe(maker::BoundsOf(at96, maker::Control::Preview)), "(424, 12, 848, 330)");
    EXPECT_EQ(at96.FontHeight, -12);
    const maker::WindowLayout at144 = maker::LayOutWindow(144);
    EXPECT_EQ(at144.ClientWidth, 1290);
    EXPECT_EQ(at144.ClientHeight, 840);
    EXPECT_EQ(Describe(maker::BoundsOf(at144, maker::Control::Preview)), "(636, 18, 1272, 495)");
    EXPECT_EQ(at144.FontHeight, -18);
    EXPECT_EQ(at144.ThumbnailWidth, 72);
    EXPECT_EQ(at144.ThumbnailHeight, 54);
    // 120 dpi: 12 * 1.25 = 15, 25 * 1.25 = 31.25 -> 31, 18 * 1.25 = 22.5 -> 23.
    const maker::WindowLayout at120 = maker::LayOutWindow(120);
    EXPECT_EQ(Describe(maker::BoundsOf(at120, maker::Control::AddPhotos)), "(15, 498, 140, 529)");
    EXPECT_EQ(Describe(maker::BoundsOf(at120, maker::Control::Status)), "(15, 668, 1060, 691)");
    // The preview keeps the show's 4:3 at every resolution.
    for (const int dpi : {96, 144, 192}) {
        const TRect preview = maker::BoundsOf(maker::LayOutWindow(dpi), maker::Control::Preview);
        EXPECT_NEAR(double(preview.Right - preview.Left) / (preview.Bottom - preview.Top),
                    4.0 / 3.0, 0.01)
                << dpi;
    }
}

}  // namespace
