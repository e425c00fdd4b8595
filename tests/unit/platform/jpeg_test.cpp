// TJPEGImage: a picture decoded ahead of its use is the picture a load would
// decode, scaled ahead where a picture of its size was, is taken only by a load
// of the same data, and bad data decoded ahead is still reported by the load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pictures/picture_resources.h"
#include "platform/classes.h"
#include "platform/common/stretch.h"
#include "platform/exceptions.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Jpeg : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        AddEmbeddedPictures(m);
    }
    /// A stream at its start holding the bytes of the picture resource name.
    static std::unique_ptr<TMemoryStream> Stream(const char* name) {
        const HRSRC found = FindResourceA(HInstance, name, "JPEG");
        EXPECT_NE(found, nullptr) << name;
        const HGLOBAL loaded = LoadResource(HInstance, found);
        auto stream = std::make_unique<TMemoryStream>();
        stream->Write(LockResource(loaded), SizeofResource(HInstance, found));
        stream->Seek(0, TSeekOrigin::soBeginning);
        return stream;
    }
    static std::unique_ptr<TMemoryStream> Bytes(const std::vector<std::uint8_t>& bytes) {
        auto stream = std::make_unique<TMemoryStream>();
        stream->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        stream->Seek(0, TSeekOrigin::soBeginning);
        return stream;
    }
    static std::vector<std::uint32_t> PixelsIn(const PixelView& view) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < view.Height; ++y) {
            for (int x = 0; x < view.Width; ++x)
                pixels.push_back(view.At(x, y));
        }
        return pixels;
    }
    static std::vector<std::uint32_t> PixelsOf(const TGraphic& image) {
        return PixelsIn(image.Pixels());
    }
    static std::vector<std::uint32_t> ScaledOf(const TGraphic& image, const TRect& rect,
                                               const TRect& area) {
        return PixelsIn(image.ScaledPixels(rect, area));
    }
    static std::unique_ptr<TJPEGImage> Loaded(const char* name) {
        auto image = std::make_unique<TJPEGImage>();
        image->LoadFromStream(*Stream(name));
        return image;
    }
};

TEST_F(Jpeg, APictureDecodedAheadIsThePictureALoadDecodes) {
    const std::vector<std::uint32_t> decodedOnLoad = PixelsOf(*Loaded("e"));
    ASSERT_EQ(decodedOnLoad.size(), 1024u * 768u);
    DecodeJpegAhead(*Stream("e"));
    const auto ahead = Loaded("e");
    EXPECT_EQ(ahead->Width(), 1024);
    EXPECT_EQ(ahead->Height(), 768);
    EXPECT_EQ(PixelsOf(*ahead), decodedOnLoad);
    // A copy has the same pixels.
    EXPECT_EQ(PixelsOf(*ahead->Clone()), decodedOnLoad);
}

TEST_F(Jpeg, OnlyALoadOfTheSameDataTakesThePictureDecodedAhead) {
    const std::vector<std::uint32_t> b = PixelsOf(*Loaded("b"));
    const std::vector<std::uint32_t> c = PixelsOf(*Loaded("c"));
    ASSERT_NE(b, c);
    DecodeJpegAhead(*Stream("c"));
    EXPECT_EQ(PixelsOf(*Loaded("b")), b);
    EXPECT_EQ(PixelsOf(*Loaded("c")), c);
    EXPECT_EQ(PixelsOf(*Loaded("c")), c);  // taken once, decoded again after
}

// The show's next picture is decoded while it waits, and scaled there too: where the last
// picture of its size was first drawn, the place every picture of the set is drawn.
TEST_F(Jpeg, APictureDecodedAheadIsScaledWhereThePictureBeforeOfItsSizeWasFirstDrawn) {
    const TRect rect = Rect(-20, 0, 280, 200);
    TBitmap surface;  // what shows of rect: (0, 0, 260, 150)
    surface.SetSize(260, 150);
    const TRect area = Rect(0, 0, 260, 150);
    struct Case {
        const char* drawnBefore;
        bool partOfItDrawnAgain;  // as a repaint of a region draws it
        bool scaledAhead;
    };
    const Case cases[] = {{"b", false, true}, {"b", true, true}, {"cpl", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawnBefore) + (c.partOfItDrawnAgain ? ", part again" : ""));
        const auto before = Loaded(c.drawnBefore);
        surface.Canvas()->StretchDraw(rect, before.get());
        if (c.partOfItDrawnAgain) {
            TBitmap part;
            part.SetSize(100, 50);
            part.Canvas()->StretchDraw(rect, before.get());
        }

        const std::uint64_t copies = stretch::CopiesScaled();
        DecodeJpegAhead(*Stream("e"));
        EXPECT_EQ(stretch::CopiesScaled(), copies + (c.scaledAhead ? 1 : 0));
        // Loaded and handed on as the show does (a picture takes a copy of the graphic).
        const std::unique_ptr<TGraphic> shown = Loaded("e")->Clone();
        const std::vector<std::uint32_t> scaled = ScaledOf(*shown, rect, area);
        EXPECT_EQ(stretch::CopiesScaled(), copies + 1);
        EXPECT_EQ(scaled, ScaledOf(*Loaded("e"), rect, area));  // as the picture scaled on its own
    }
}

// A picture's first draw leaves its scaled copy for the idle moment. The copy belongs to the
// pixels, not to the picture drawn: a copy of the picture that outlives it still gets it made
// then, and finds it ready.
TEST_F(Jpeg, AFirstDrawsCopyIsMadeForTheCopiesThatOutliveThePictureDrawn) {
    const TRect rect = Rect(0, 0, 300, 200);
    TBitmap surface;
    surface.SetSize(300, 200);
    std::unique_ptr<TGraphic> kept;
    {
        const auto drawn = Loaded("b");
        kept = drawn->Clone();
        surface.Canvas()->StretchDraw(rect, drawn.get());
        ASSERT_TRUE(stretch::HasDeferredScaling());
    }
    EXPECT_TRUE(stretch::HasDeferredScaling());
    const std::uint64_t copies = stretch::CopiesScaled();
    stretch::CompleteDeferredScaling();
    EXPECT_EQ(stretch::CopiesScaled(), copies + 1);
    EXPECT_FALSE(stretch::HasDeferredScaling());
    const std::vector<std::uint32_t> scaled = ScaledOf(*kept, rect, rect);
    EXPECT_EQ(stretch::CopiesScaled(), copies + 1);  // not scaled again
    EXPECT_EQ(scaled, ScaledOf(*Loaded("b"), rect, rect));
}

TEST_F(Jpeg, DataThatCannotBeDecodedAheadIsReportedByTheLoad) {
    DecodeJpegAhead(*Bytes({0xFF, 0xD8, 0x00, 0x01}));  // says nothing
    TJPEGImage image;
    EXPECT_THROW(image.LoadFromStream(*Bytes({0xFF, 0xD8, 0x00, 0x01})), EInvalidGraphic);
    // A good picture decoded ahead is not taken by damaged data either.
    DecodeJpegAhead(*Stream("a"));
    EXPECT_THROW(image.LoadFromStream(*Bytes({1, 2, 3})), EInvalidGraphic);
}

}  // namespace
