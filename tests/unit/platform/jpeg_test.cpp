// TJPEGImage: a picture decoded ahead of its use is the picture a load would
// decode, is taken only by a load of the same data, and bad data decoded ahead
// is still reported by the load.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pictures/picture_resources.h"
#include "platform/classes.h"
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
    static std::vector<std::uint32_t> PixelsOf(const TGraphic& image) {
        const PixelView view = image.Pixels();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < view.Height; ++y) {
            for (int x = 0; x < view.Width; ++x)
                pixels.push_back(view.At(x, y));
        }
        return pixels;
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

TEST_F(Jpeg, DataThatCannotBeDecodedAheadIsReportedByTheLoad) {
    DecodeJpegAhead(*Bytes({0xFF, 0xD8, 0x00, 0x01}));  // says nothing
    TJPEGImage image;
    EXPECT_THROW(image.LoadFromStream(*Bytes({0xFF, 0xD8, 0x00, 0x01})), EInvalidGraphic);
    // A good picture decoded ahead is not taken by damaged data either.
    DecodeJpegAhead(*Stream("a"));
    EXPECT_THROW(image.LoadFromStream(*Bytes({1, 2, 3})), EInvalidGraphic);
}

}  // namespace
