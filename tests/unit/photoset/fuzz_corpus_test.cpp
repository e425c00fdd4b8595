// The fuzz targets' kept photo inputs (tests/fuzz/corpus), replayed with the project's own
// compiler: each seed decodes, with the orientation its name gives ("orientation_6"); an input
// kept from a fault found ("regression_...") or a kind of photo the readers may refuse for now
// ("may_refuse_...", a CMYK JPEG) is refused in words or decoded whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exif.h"
#include "photo.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(SAVER_FUZZ_CORPUS_DIR) / target))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

/// The orientation a file's name gives, or 1.
int NamedOrientation(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string mark = "orientation_";
    const std::size_t at = name.find(mark);
    const std::size_t digit = at + mark.size();
    if (at == std::string::npos || digit >= name.size() || name[digit] < '1' || name[digit] > '8')
        return 1;
    return name[digit] - '0';
}

bool MayBeRefused(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.rfind("regression_", 0) == 0 || name.rfind("may_refuse_", 0) == 0;
}

void CheckPhotoInputs(const std::string& target) {
    const auto files = KeptInputs(target);
    ASSERT_FALSE(files.empty()) << target;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const auto bytes = Bytes(path);
        if (MayBeRefused(path)) {
            try {
                const photoset::Photo photo = photoset::DecodePhoto(bytes);
                EXPECT_EQ(photo.Pixels.size(), static_cast<std::size_t>(photo.Width) *
                                                       static_cast<std::size_t>(photo.Height));
                EXPECT_EQ(photo.Orientation, NamedOrientation(path));
            } catch (const photoset::PhotoRefused& refused) {
                EXPECT_STRNE(refused.what(), "");
            }
            continue;
        }
        const photoset::Photo photo = photoset::DecodePhoto(bytes);
        EXPECT_GT(photo.Width, 0);
        EXPECT_GT(photo.Height, 0);
        EXPECT_EQ(photo.Pixels.size(),
                  static_cast<std::size_t>(photo.Width) * static_cast<std::size_t>(photo.Height));
        EXPECT_EQ(photo.Orientation, NamedOrientation(path));
    }
}

TEST(FuzzCorpus, JpegSeedsDecodeWithTheirOrientation) {
    CheckPhotoInputs("jpeg_reader");
}

TEST(FuzzCorpus, PngSeedsDecodeWithTheirOrientation) {
    CheckPhotoInputs("png_reader");
}

TEST(FuzzCorpus, ExifSeedsGiveTheirOrientation) {
    const auto files = KeptInputs("exif");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        const auto bytes = Bytes(path);
        EXPECT_EQ(photoset::ExifOrientation(bytes.data(), bytes.size()), NamedOrientation(path))
                << path;
    }
}

}  // namespace
