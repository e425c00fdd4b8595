// The one way both front ends make a saver: progress after each photo, cancelling between
// photos, refusals per photo and of the whole request, and writing the file whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "executable/resource_section.h"
#include "executable/resource_tree.h"
#include "executable/saver_resources.h"
#include "photo_files.h"
#include "saver_maker.h"

namespace {

namespace fs = std::filesystem;

photoset::SaverRequest Request(std::vector<std::string> photos,
                               photoset::FitMode mode = photoset::FitMode::Fit,
                               std::string name = "quorlix1") {
    photoset::SaverRequest request;
    request.Photos = std::move(photos);
    request.Mode = mode;
    request.Name = std::move(name);
    return request;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaverMaker : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("saver maker Фото " + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        installExe_ = ReadBytes(SAVER_TEST_WIN64_EXE);
        ASSERT_FALSE(installExe_.empty())
                << SAVER_TEST_WIN64_EXE << " is missing: build the win64 preset";
        for (const char* name : {"a.jpg", "b.png", "c.jpg"}) {
            const photo_files::Pixels pixels =
                    photo_files::Quarters(64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF);
            photo_files::WriteFile((folder_ / name).string(),
                                   std::string(name).find(".png") != std::string::npos
                                           ? photo_files::Png(pixels)
                                           : photo_files::Jpeg(pixels));
            photos_.push_back((folder_ / name).string());
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::vector<std::uint8_t> installExe_;
    std::vector<std::string> photos_;
};

TEST_F(SaverMaker, TellsProgressAfterEachPhotoAndNamesTheSaver) {
    std::vector<std::pair<int, int>> told;
    photoset::SaverRequest request = Request(photos_, photoset::FitMode::Fill, "Закат");
    const photoset::MadeSaver made = photoset::MakeSaverFile(
            request, installExe_, [&](int done, int total) { told.emplace_back(done, total); }, {});
    ASSERT_TRUE(made.Made()) << made.Refusal;
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(executable::ReadSaverName(made.Bytes), "Закат");
    // The same request, the same bytes.
    EXPECT_EQ(photoset::MakeSaverFile(request, installExe_, {}, {}).Bytes, made.Bytes);
}

TEST_F(SaverMaker, CancellingStopsBeforeTheNextPhotoAndMakesNothing) {
    int asked = 0;
    const photoset::MadeSaver made =
            photoset::MakeSaverFile(Request(photos_), installExe_, {}, [&] { return ++asked > 1; });
    EXPECT_EQ(made.Refusal, photoset::kCancelled);
    EXPECT_TRUE(made.Bytes.empty());
}

TEST_F(SaverMaker, RefusesPerPhotoOrTheWholeRequest) {
    photo_files::WriteFile((folder_ / "empty.jpg").string(), {});
    std::vector<std::string> withEmpty = photos_;
    withEmpty.insert(withEmpty.begin() + 1, (folder_ / "empty.jpg").string());
    const photoset::MadeSaver refused =
            photoset::MakeSaverFile(Request(withEmpty), installExe_, {}, {});
    ASSERT_EQ(refused.Refusals.size(), 1U);
    EXPECT_EQ(refused.Refusals[0].Path, (folder_ / "empty.jpg").string());
    EXPECT_EQ(refused.Refusals[0].Reason, "is empty");
    EXPECT_TRUE(refused.Bytes.empty());

    struct Case {
        const char* What;
        photoset::SaverRequest Asked;
        std::vector<std::uint8_t> Saver;
        const char* Refusal;
    } cases[] = {
            {"no photos", Request({}), installExe_, "0 photos given: the show takes 1 to 19"},
            {"20 photos", Request(std::vector<std::string>(20, photos_[0])), installExe_,
             "20 photos given: the show takes 1 to 19"},
            {"a name with a line break", Request(photos_, photoset::FitMode::Fit, "a\nb"),
             installExe_, "the name holds a control character (U+000A)"},
            {"no saver to fill", Request(photos_), std::vector<std::uint8_t>(100, 'x'),
             "the saver to fill is not a Windows program (no MZ header)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const photoset::MadeSaver made = photoset::MakeSaverFile(c.Asked, c.Saver, {}, {});
        EXPECT_EQ(made.Refusal, c.Refusal);
        EXPECT_TRUE(made.Bytes.empty());
    }
}

TEST_F(SaverMaker, OtherFormatsGoToTheirReaderWhereThereIsOne) {
    // A BMP's first bytes; the reader stands in for the system's codecs.
    const std::string bmp = (folder_ / "d.bmp").string();
    photo_files::WriteFile(bmp, {'B', 'M', 0, 0, 0, 0});
    std::vector<std::string> photos = photos_;
    photos.push_back(bmp);

    const photoset::MadeSaver refused =
            photoset::MakeSaverFile(Request(photos), installExe_, {}, {});
    ASSERT_EQ(refused.Refusals.size(), 1U);
    EXPECT_EQ(refused.Refusals[0].Reason, "is not a JPEG or PNG file (it is a BMP picture)");

    photoset::SaverRequest request = Request(photos);
    std::vector<std::uint8_t> given;
    request.OtherFormats = [&given](const std::vector<std::uint8_t>& bytes) {
        given = bytes;
        photoset::Photo photo;
        photo.Width = 4;
        photo.Height = 3;
        photo.Pixels.assign(12, 0x00FF00);
        return photo;
    };
    const photoset::MadeSaver made = photoset::MakeSaverFile(request, installExe_, {}, {});
    ASSERT_TRUE(made.Made()) << made.Refusal;
    EXPECT_EQ(given, (std::vector<std::uint8_t>{'B', 'M', 0, 0, 0, 0}));
    // Its place, "D", shows the reader's green in the middle.
    bool found = false;
    for (const executable::Resource& resource : executable::ReadExecutableResources(made.Bytes)) {
        if (resource.Type == executable::ResourceId::Of("JPEG") &&
            resource.Name == executable::ResourceId::Of("D")) {
            found = true;
            const photoset::Photo fourth = photoset::DecodePhoto(resource.Data);
            EXPECT_GT((fourth.Pixels[384 * 1024 + 512] >> 8) & 0xFF, 0xF0U);
            EXPECT_LT(fourth.Pixels[384 * 1024 + 512] >> 16, 0x10U);
        }
    }
    EXPECT_TRUE(found);

    // The reader's refusal is the photo's.
    request.OtherFormats = [](const std::vector<std::uint8_t>&) -> photoset::Photo {
        throw photoset::PhotoRefused("is damaged: its picture cannot be read");
    };
    const photoset::MadeSaver damaged = photoset::MakeSaverFile(request, installExe_, {}, {});
    ASSERT_EQ(damaged.Refusals.size(), 1U);
    EXPECT_EQ(damaged.Refusals[0].Path, bmp);
    EXPECT_EQ(damaged.Refusals[0].Reason, "is damaged: its picture cannot be read");
}

TEST_F(SaverMaker, WritesTheFileWholeOrLeavesTheTargetAsItWas) {
    const fs::path target = folder_ / "Install.exe";
    photo_files::WriteFile(target.string(), {1, 2, 3});
    EXPECT_EQ(photoset::WriteFileReplacing(target.string(), {4, 5}), "");
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{4, 5}));

    // A folder in the way of the target: the move fails, the folder stays, nothing is left.
    const fs::path blocked = folder_ / "blocked";
    fs::create_directories(blocked / "inside");
    const std::string failure = photoset::WriteFileReplacing(blocked.string(), {6});
    EXPECT_NE(failure.find("cannot write \"" + blocked.string() + "\": "), std::string::npos)
            << failure;
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));

    const std::string missing =
            photoset::WriteFileReplacing((folder_ / "no folder" / "x.exe").string(), {7});
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;

    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos)
                << entry.path();
}

}  // namespace
