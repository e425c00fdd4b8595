// The simulation's side of drawing: the calls it records, text drawn as boxes that tests can
// find, copies and stretches on its screen with huge or inverted rectangles, a canvas without a
// device context. What a canvas promises is pinned by the contract tests
// (tests/contract/canvas_test.cpp), on both backends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/common/stretch.h"
#include "platform/graphics.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

/// A picture that is not a bitmap (as a decoded JPEG picture): a gradient of the size.
class StillPicture : public TGraphic {
public:
    StillPicture(int width, int height) : width_(width), height_(height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels_.push_back(static_cast<std::uint32_t>(x * 0x20 + y * 0x1000));
        }
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelView Pixels() const override { return {pixels_.data(), width_, height_, width_}; }
    std::unique_ptr<TGraphic> Clone() const override {
        return std::make_unique<StillPicture>(width_, height_);
    }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

class Canvas : public platform_test::PlatformTest {
protected:
    /// A bitmap of the size, every pixel the colour (0x00RRGGBB).
    static std::unique_ptr<TBitmap> Filled(int width, int height, std::uint32_t colour) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(width, height);
        TCanvas* canvas = bitmap->Canvas();
        // TColor is 0x00BBGGRR.
        canvas->BrushColor = static_cast<TColor>(((colour & 0xFF) << 16) | (colour & 0xFF00) |
                                                 ((colour >> 16) & 0xFF));
        canvas->FillRect(Rect(0, 0, width, height));
        return bitmap;
    }
};

TEST_F(Canvas, LinesAreRecordedWithTheirTarget) {
    TForm* form = MakeForm();
    form->Show();
    auto bitmap = Filled(4, 4, kWhite);
    form->Canvas()->MoveTo(1, 2);
    form->Canvas()->LineTo(30, 40);
    bitmap->Canvas()->MoveTo(0, 0);
    bitmap->Canvas()->LineTo(3, 0);
    const auto& lines = m.recorder().lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dc, form->Canvas()->Handle());
    EXPECT_EQ(lines[0].kind, sim::DcKind::Client);
    EXPECT_EQ(lines[0].window, form->Handle());
    EXPECT_EQ(std::vector<int>({lines[0].fromX, lines[0].fromY, lines[0].toX, lines[0].toY}),
              std::vector<int>({1, 2, 30, 40}));
    EXPECT_EQ(lines[1].kind, sim::DcKind::Memory);
    EXPECT_EQ(m.Pixel(1, 2), kBlack);
    m.recorder().recordLines = false;
    form->Canvas()->LineTo(0, 0);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(m.recorder().lineCount, 3u);
}

TEST_F(Canvas, CopyRectIsRecordedWithBothDeviceContexts) {
    auto source = Filled(4, 4, kWhite);
    auto dest = Filled(4, 4, kWhite);
    dest->Canvas()->CopyRect(Rect(0, 768, 800, 600), source->Canvas(), Rect(1, 2, 3, 4));
    ASSERT_EQ(m.recorder().copyRects.size(), 1u);
    const auto& copy = m.recorder().copyRects[0];
    EXPECT_EQ(copy.dest, Rect(0, 768, 800, 600));
    EXPECT_EQ(copy.source, Rect(1, 2, 3, 4));
    EXPECT_EQ(copy.destDc, dest->Canvas()->Handle());
    EXPECT_EQ(copy.sourceDc, source->Canvas()->Handle());
    EXPECT_EQ(copy.sourceKind, sim::DcKind::Memory);
}

// Which pixel a scaled copy takes is GDI's own; the simulation takes the one under each centre.
TEST_F(Canvas, ScaledCopiesTakeThePixelUnderEachCentre) {
    auto source = std::make_unique<TBitmap>();
    source->SetSize(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            source->Canvas()->BrushColor = static_cast<TColor>(0x10 * (x + 1) + 0x1000 * (y + 1));
            source->Canvas()->FillRect(Rect(x, y, x + 1, y + 1));
        }
    }
    const auto at = [&](int x, int y) { return source->Pixels().At(x, y); };
    auto enlarged = Filled(8, 8, kWhite);
    enlarged->Canvas()->CopyRect(Rect(0, 0, 8, 8), source->Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(enlarged->Pixels().At(1, 1), at(0, 0));
    EXPECT_EQ(enlarged->Pixels().At(2, 3), at(1, 1));
    EXPECT_EQ(enlarged->Pixels().At(7, 7), at(3, 3));
    auto shrunk = Filled(8, 8, kWhite);
    shrunk->Canvas()->CopyRect(Rect(0, 0, 4, 4), source->Canvas(), Rect(0, 0, 8, 8));
    EXPECT_EQ(shrunk->Pixels().At(0, 0), at(1, 1));
    EXPECT_EQ(shrunk->Pixels().At(3, 3), at(7, 7));
    EXPECT_EQ(shrunk->Pixels().At(4, 4), kWhite);
}

TEST_F(Canvas, HugeAndInvertedCopiesOnTheScreenAreSafe) {
    TForm* form = MakeForm();
    form->SetWidth(1024);
    form->SetHeight(768);
    form->Show();
    TCanvas desktop;
    desktop.SetHandle(GetWindowDC(GetDesktopWindow()));
    m.FillScreen(Rect(0, 0, 1024, 768), 0x445566);
    const TRect rects[] = {Rect(0, 768, 800, 600),
                           Rect(256, 384, 800, 600),
                           Rect(0, 600, 800, 600),
                           Rect(-100000, -100000, 100000, 100000),
                           Rect(2000000000, 0, -2000000000, 5),
                           Rect(0, 0, 1, 100000)};
    for (const TRect& r : rects)
        form->Canvas()->CopyRect(r, &desktop, r);
    form->Canvas()->CopyRect(Rect(-100000, -100000, 100000, 100000), &desktop,
                             Rect(0, 0, 1024, 768));
    EXPECT_EQ(m.Pixel(0, 0), 0x445566u);
    EXPECT_EQ(m.Pixel(1023, 767), 0x445566u);
}

TEST_F(Canvas, StretchDrawsAreRecordedWithTheirRectangles) {
    TForm* form = MakeForm();
    form->Show();
    auto picture = Filled(16, 12, 0x808000);
    form->Canvas()->StretchDraw(Rect(-50000, -50000, 50000, 50000), picture.get());
    form->Canvas()->StretchDraw(Rect(5000, 5000, 100000, 100000), picture.get());
    const auto& draws = m.recorder().stretchDraws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].rect, Rect(-50000, -50000, 50000, 50000));
    EXPECT_EQ(draws[1].graphicWidth, 16);
    EXPECT_EQ(draws[1].graphicHeight, 12);
    EXPECT_EQ(m.Pixel(0, 0), 0x808000u);
}

TEST_F(Canvas, TextIsDrawnAsBoxesInTheFontColourOnTheBrush) {
    auto bitmap = Filled(40, 20, 0x00FF00);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font.Height = -11;  // cells of 11 by 6 pixels
    canvas->Font.Color = clBlack;
    canvas->BrushColor = clWhite;
    canvas->TextOut(2, 3, "A B");
    const PixelView view = bitmap->Pixels();
    EXPECT_EQ(view.At(2, 3), kWhite);      // cell edge: brush
    EXPECT_EQ(view.At(3, 4), kBlack);      // inside the first character
    EXPECT_EQ(view.At(10, 8), kWhite);     // the space
    EXPECT_EQ(view.At(15, 8), kBlack);     // inside the third character
    EXPECT_EQ(view.At(20, 3), 0x00FF00u);  // after the text
    EXPECT_EQ(view.At(2, 14), 0x00FF00u);  // below the text
    ASSERT_EQ(m.recorder().texts.size(), 1u);
    const auto& text = m.recorder().texts[0];
    EXPECT_EQ(text.text, "A B");
    EXPECT_EQ(text.box, Rect(2, 3, 20, 14));
    EXPECT_EQ(text.fontColour, kBlack);
    EXPECT_EQ(text.brushColour, kWhite);
}

TEST_F(Canvas, ACanvasWithoutADeviceContextDrawsNothing) {
    TCanvas canvas;
    EXPECT_EQ(canvas.Handle(), nullptr);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(m.Pixel(5, 5), sim::kDesktopColour);
}

}  // namespace

TEST_F(Canvas, APicturesFirstDrawLeavesItsScaledCopyForTheLoopsFirstIdleMoment) {
    TForm* form = MakeForm();
    StillPicture picture(8, 4);
    std::vector<bool> waitingAtPaint;
    form->OnPaint = [&](TObject*) {
        waitingAtPaint.push_back(stretch::HasDeferredScaling());
        if (waitingAtPaint.size() == 1) {
            form->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &picture);
            form->Invalidate();  // another paint waits: it comes before the copy
        }
    };
    RunLoopUntil(50);
    EXPECT_EQ(waitingAtPaint, (std::vector<bool>{false, true}));
    EXPECT_FALSE(stretch::HasDeferredScaling());
    const PixelView kept = picture.ScaledPixels(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
    EXPECT_EQ(picture.ScaledPixels(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100)).Data, kept.Data);
}

TEST_F(Canvas, HandlingTheWaitingMessagesEndsInTheIdleMoment) {
    TForm* form = MakeForm();
    form->Show();
    Application->ProcessMessages();
    StillPicture picture(8, 4);
    form->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &picture);
    form->Invalidate();
    Application->ProcessMessages();  // the paint, then the copy
    EXPECT_FALSE(stretch::HasDeferredScaling());
}

TEST_F(Canvas, APictureGoneBeforeTheIdleMomentLeavesNothingToDo) {
    TForm* form = MakeForm();
    form->Show();
    {
        StillPicture picture(8, 4);
        form->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &picture);
        ASSERT_TRUE(stretch::HasDeferredScaling());
    }
    EXPECT_FALSE(stretch::HasDeferredScaling());
    stretch::CompleteDeferredScaling();  // reads nothing of the picture that went
}

// A picture whose pixels never change (a decoded JPEG picture) is held by its first draw, not
// copied; the copy made at the idle moment is its scaling and lets the pixels go.
TEST_F(Canvas, APicturesUnchangingPixelsAreHeldUntilItsCopyIsMade) {
    class Unchanging : public StillPicture {
    public:
        Unchanging() : StillPicture(8, 4) {
            const PixelView view = StillPicture::Pixels();
            pixels = std::make_shared<const std::vector<std::uint32_t>>(
                    view.Data, view.Data + static_cast<std::ptrdiff_t>(view.Width) * view.Height);
        }
        PixelView Pixels() const override { return {pixels->data(), 8, 4, 8}; }
        std::shared_ptr<const void> UnchangingPixels() const override { return pixels; }
        std::shared_ptr<const std::vector<std::uint32_t>> pixels;
    };
    TForm* form = MakeForm();
    form->Show();
    Unchanging picture;
    const long alone = picture.pixels.use_count();
    const TRect rect = Rect(0, 0, 200, 100);
    form->Canvas()->StretchDraw(rect, &picture);
    ASSERT_TRUE(stretch::HasDeferredScaling());
    EXPECT_EQ(picture.pixels.use_count(), alone + 1) << "held by the copy left for later";

    stretch::CompleteDeferredScaling();
    EXPECT_EQ(picture.pixels.use_count(), alone) << "let go once copied";
    std::vector<std::uint32_t> expected(200 * 100);
    stretch::Scale(picture.Pixels(), rect, rect, {expected.data(), 200});
    const std::uint64_t copies = stretch::CopiesScaled();
    const PixelView kept = picture.ScaledPixels(rect, rect);
    EXPECT_EQ(stretch::CopiesScaled(), copies) << "the copy made at the idle moment serves";
    ASSERT_NE(kept.Data, nullptr);
    EXPECT_EQ(std::vector<std::uint32_t>(kept.Data, kept.Data + 200 * 100), expected);
}

// Blocks copied into a drawn bitmap wait for the next pause or draw, whichever comes first;
// once either has composed them, a pause has nothing left to do.
TEST_F(Canvas, BlocksWaitForThePauseOrTheDrawWhicheverComesFirst) {
    TForm* form = MakeForm();
    form->Show();
    const TRect whole = Rect(0, 0, 200, 100);
    for (const bool drawnFirst : {false, true}) {
        SCOPED_TRACE(drawnFirst ? "drawn first" : "pause first");
        auto incoming = std::make_unique<TBitmap>();
        incoming->SetSize(8, 4);
        incoming->Canvas()->BrushColor = clWhite;
        incoming->Canvas()->FillRect(Rect(0, 0, 8, 4));
        auto outgoing = std::make_unique<TBitmap>();
        outgoing->SetSize(8, 4);
        form->Canvas()->StretchDraw(whole, outgoing.get());
        EXPECT_FALSE(stretch::HasPendingBlocks());
        BitBlt(outgoing->Canvas()->Handle(), 0, 0, 4, 4, incoming->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        EXPECT_TRUE(stretch::HasPendingBlocks());
        if (drawnFirst)
            form->Canvas()->StretchDraw(whole, outgoing.get());
        else
            Sleep(1);
        EXPECT_FALSE(stretch::HasPendingBlocks());
    }
}

TEST_F(Canvas, OnlyAPicturesFirstDrawLeavesItsCopyForLater) {
    TForm* form = MakeForm();
    form->Show();
    const TRect whole = Rect(0, 0, 200, 100);
    // At its own size, nothing is scaled; a bitmap keeps its copy at once.
    StillPicture ownSize(200, 100);
    form->Canvas()->StretchDraw(whole, &ownSize);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(8, 4);
    form->Canvas()->StretchDraw(whole, bitmap.get());
    EXPECT_FALSE(stretch::HasDeferredScaling());
    // A second draw before the idle moment keeps the copy then: a third one is a copy of it.
    StillPicture picture(8, 4);
    form->Canvas()->StretchDraw(whole, &picture);
    form->Canvas()->StretchDraw(whole, &picture);
    const PixelView kept = picture.ScaledPixels(whole, whole);
    stretch::CompleteDeferredScaling();
    EXPECT_EQ(picture.ScaledPixels(whole, whole).Data, kept.Data);
    EXPECT_FALSE(stretch::HasDeferredScaling());
}

// The process keeps two scaled copies: a third picture's takes the memory of the copy least
// recently drawn, and only that one is scaled anew when it is drawn again.
TEST_F(Canvas, AThirdPicturesCopyTakesTheOneLeastRecentlyDrawn) {
    TForm* form = MakeForm();
    form->Show();
    const TRect whole = Rect(0, 0, 200, 100);
    StillPicture first(8, 4), second(8, 4), third(8, 4);
    const auto draw = [&](const TGraphic& picture) {
        form->Canvas()->StretchDraw(whole, &picture);
        stretch::CompleteDeferredScaling();
    };
    draw(first);
    draw(second);
    draw(first);  // the second is now the least recently drawn
    std::uint64_t copies = stretch::CopiesScaled();
    draw(third);
    EXPECT_EQ(stretch::CopiesScaled(), copies + 1);
    copies = stretch::CopiesScaled();
    draw(first);
    EXPECT_EQ(stretch::CopiesScaled(), copies) << "the first's copy was kept";
    draw(second);
    EXPECT_EQ(stretch::CopiesScaled(), copies + 1) << "the second's was given up";
}
