// The module's resources found by name without regard to case, loaded, locked, sized and freed;
// JPEG pictures decoded from them; the memory stream they travel in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/exceptions.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

using contract::kQuadrantsResource;

using Resources = contract::ContractTest;

TEST_F(Resources, AResourceIsFoundWhateverTheCaseOfItsNameAndType) {
    for (const char* name : {"QUADRANTS", "quadrants", "Quadrants"}) {
        for (const char* type : {"JPEG", "jpeg"}) {
            const auto bytes = Load(name, type);
            ASSERT_GT(bytes.size(), 2u) << name << " " << type;
            EXPECT_EQ(bytes[0], 0xFF) << name;  // a JPEG's start-of-image marker
            EXPECT_EQ(bytes[1], 0xD8) << name;
        }
    }
}

TEST_F(Resources, OtherNamesAndTypesAreNotFound) {
    EXPECT_TRUE(Load("QUADRANT").empty());
    EXPECT_TRUE(Load("").empty());
    EXPECT_TRUE(Load(kQuadrantsResource, "BITMAP").empty());
    EXPECT_EQ(FindResourceA(HInstance, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(1)),
                            "JPEG"),
              nullptr);
}

TEST_F(Resources, TheBytesStayReadableAfterFreeResource) {
    const HRSRC found = FindResourceA(HInstance, kQuadrantsResource, "JPEG");
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(HInstance, found);
    const void* bytes = LockResource(loaded);
    ASSERT_NE(bytes, nullptr);
    const DWORD size = SizeofResource(HInstance, found);
    std::vector<std::uint8_t> before(static_cast<const std::uint8_t*>(bytes),
                                     static_cast<const std::uint8_t*>(bytes) + size);
    EXPECT_EQ(FreeResource(loaded), 0);
    EXPECT_EQ(std::memcmp(bytes, before.data(), size), 0);
}

TEST_F(Resources, AJpegResourceDecodesToItsPixels) {
    auto stream = StreamOf(Load(kQuadrantsResource));
    TJPEGImage jpeg;
    jpeg.LoadFromStream(*stream);
    EXPECT_EQ(stream->Position(), stream->Size());
    ASSERT_EQ(jpeg.Width(), 32);
    ASSERT_EQ(jpeg.Height(), 16);
    const PixelView pixels = jpeg.Pixels();
    const auto near = [](std::uint32_t pixel, std::uint32_t want) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int b = static_cast<int>((want >> shift) & 0xFF);
            if (std::abs(a - b) > 8)
                return false;
        }
        return (pixel >> 24) == 0;
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t want =
                    y < 8 ? (x < 16 ? 0xFF0000u : 0x00FF00u) : (x < 16 ? 0x0000FFu : 0xFFFFFFu);
            EXPECT_TRUE(near(pixels.At(x, y), want))
                    << x << "," << y << ": " << std::hex << pixels.At(x, y);
        }
    }
    // A copy is a picture of its own; drawn at its size, its pixels are the decoded ones.
    auto copy = jpeg.Clone();
    TBitmap bitmap;
    bitmap.Assign(copy.get());
    EXPECT_EQ(bitmap.Pixels().At(31, 15), pixels.At(31, 15));
}

TEST_F(Resources, DataThatIsNoJpegIsRefusedWithTheDecodersMessage) {
    const std::vector<std::uint8_t> picture = Load(kQuadrantsResource);
    const std::vector<std::vector<std::uint8_t>> damaged = {
            {},
            {1, 2, 3},
            std::vector<std::uint8_t>(picture.begin(), picture.begin() + 20),
    };
    for (const auto& bytes : damaged) {
        auto stream = StreamOf(bytes);
        TJPEGImage jpeg;
        try {
            jpeg.LoadFromStream(*stream);
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic& error) {
            EXPECT_EQ(error.Message.rfind("JPEG error: ", 0), 0u) << error.Message;
        }
        EXPECT_EQ(jpeg.Width(), 0);
    }
}

TEST(MemoryStream, WritesGrowSeeksClampAndSetSizeKeepsTheBytes) {
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Seek(-2, TSeekOrigin::soCurrent), 4);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(stream.Size(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 7), "abcdXYZ");
    EXPECT_EQ(stream.Seek(-100, TSeekOrigin::soEnd), 0);
    EXPECT_EQ(stream.Write("x", 0), 0);
    stream.SetSize(3);
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 3), "abc");
    EXPECT_EQ(stream.Seek(10, TSeekOrigin::soBeginning), 10);
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
}

}  // namespace
