// The picture maker over files that others made to test their own decoders: libpng's
// contrib/pngsuite and contrib/testpngs (its crashers among them) and libjpeg-turbo's
// testimages. Every file of each folder is handed over as a user would: each valid photo is
// accepted and decodes to what ImageMagick decodes it to, each broken or other file is
// refused by name, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "photo.h"
#include "photo_set.h"

namespace {

namespace fs = std::filesystem;

/// Most a colour channel may differ from ImageMagick's decoding: 16-bit samples are cut to 8
/// bits here and rounded there, and transparency (its alpha cut too) is laid on black after that
/// cut here and before it there.
constexpr int kTolerance = 3;

/// What a file of the suites should become, where its name alone does not say.
struct Expectation {
    bool Accepted;
    const char* Refusal;  // the start of the refusal's words, when refused
    const char* Why;
};

/// Files whose outcome is not the rule's (photos accepted, the crashers and anything else
/// refused), and refusals whose words are worth pinning.
const std::map<std::string, Expectation> kExpectations = {
        // libjpeg-turbo is built for 8-bit samples only.
        {"testorig12.jpg",
         {false, "is not a readable JPEG: Unsupported JPEG data precision 12",
          "a 12-bit JPEG: libjpeg-turbo 2.1 decodes 12-bit samples only when built for them"}},
        {"bad_iCCP.png",
         {false, "is not a readable PNG: the file ends before the picture does",
          "it ends after its colour profile, with no image data (its header's CRC is wrong too)"}},
        {"badadler.png",
         {false, "is not a readable PNG: IDAT: incorrect data check",
          "the image data fails its zlib checksum"}},
        {"badcrc.png",
         {false, "is not a readable PNG: IDAT: CRC error", "the image data fails its CRC"}},
        {"empty_ancillary_chunks.png",
         {true, "", "its empty ancillary chunks are skipped; the image itself is whole"}},
        {"huge_IDAT.png",
         {false, "is not a readable PNG: the file ends before the picture does",
          "its chunk's length runs past the end of the file"}},
};

/// ImageMagick's decoding of the file laid on black, as 8-bit RGB; empty when it refuses.
/// One difference is set aside: ImageMagick takes a file whose gamma chunk says 1.0 as linear
/// light and converts it to sRGB on output, while the picture maker reads no gamma chunk and
/// shows the samples as stored; "-set colorspace sRGB" has ImageMagick give them as stored.
std::vector<std::uint8_t> Reference(const std::string& path) {
    const std::string command = std::string(IMAGEMAGICK_CONVERT) + " '" + path +
                                "[0]' -set colorspace sRGB -background black -alpha remove "
                                "-alpha off -depth 8 rgb:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::uint8_t> bytes;
    if (pipe == nullptr)
        return bytes;
    std::uint8_t buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    return pclose(pipe) == 0 ? bytes : std::vector<std::uint8_t>();
}

/// Whether the file is a PNG whose gamma chunk says 1.0 (linear light).
bool SaysLinearLight(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    return bytes.find(std::string("gAMA\x00\x01\x86\xa0", 8)) != std::string::npos;
}

/// The largest difference of a colour channel between the decoding and ImageMagick's, or -1
/// when their sizes differ.
int Difference(const photoset::Photo& photo, const std::vector<std::uint8_t>& reference) {
    if (reference.size() != photo.Pixels.size() * 3)
        return -1;
    int most = 0;
    for (std::size_t i = 0; i < photo.Pixels.size(); ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            const int ours = static_cast<int>(photo.Pixels[i] >> (16 - 8 * channel) & 0xFF);
            most = std::max(most, std::abs(ours - reference[3 * i + channel]));
        }
    }
    return most;
}

bool IsPhotoName(const fs::path& path) {
    const std::string ending = path.extension().string();
    return ending == ".png" || ending == ".jpg";
}

bool InCrashers(const fs::path& file) {
    return file.parent_path().filename() == "crashers";
}

/// Every file of the folder and its subfolders, by name.
std::vector<fs::path> FilesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// Runs the suite's files through the picture maker and checks each against its expectation.
void CheckSuite(const char* name, const fs::path& folder, bool (*skip)(const fs::path&)) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing: run tools/setup";
    int accepted = 0;
    int refused = 0;
    int mostDifference = 0;
    int linear = 0;
    for (const fs::path& file : FilesOf(folder)) {
        if (skip != nullptr && skip(file))
            continue;
        const std::string path = file.string();
        const photoset::Made made = photoset::MakePictures(path, photoset::FitMode::Fit, false);
        const auto expectation = kExpectations.find(file.filename().string());
        const bool expectAccepted = expectation != kExpectations.end()
                                            ? expectation->second.Accepted
                                            : IsPhotoName(file) && !InCrashers(file);
        if (made.Refusal.empty()) {
            ++accepted;
            EXPECT_TRUE(expectAccepted) << path << " was accepted";
            EXPECT_FALSE(made.Frame.empty()) << path;
            const photoset::Photo photo = photoset::ReadPhoto(path);
            const int difference = Difference(photo, Reference(path));
            EXPECT_GE(difference, 0) << path << ": ImageMagick decodes it to another size, or not";
            EXPECT_LE(difference, kTolerance) << path << " differs from ImageMagick's decoding";
            mostDifference = std::max(mostDifference, difference);
            if (SaysLinearLight(file))
                ++linear;
        } else {
            ++refused;
            EXPECT_FALSE(expectAccepted) << path << " was refused: " << made.Refusal;
            if (expectation != kExpectations.end()) {
                EXPECT_EQ(made.Refusal.rfind(expectation->second.Refusal, 0), 0U)
                        << path << ": " << made.Refusal << " (" << expectation->second.Why << ")";
            }
            std::printf("  refused: %s %s\n", file.filename().c_str(), made.Refusal.c_str());
        }
    }
    std::printf(
            "%s: %d accepted, %d refused; most difference from ImageMagick %d; %d of the accepted "
            "say their samples are linear light and are shown as stored\n",
            name, accepted, refused, mostDifference, linear);
}

bool NotInCrashers(const fs::path& file) {
    return !InCrashers(file);
}

TEST(PhotoSuites, LibpngsPngSuite) {
    CheckSuite("contrib/pngsuite", fs::path(LIBPNG_SOURCE_DIR) / "contrib/pngsuite", nullptr);
}

TEST(PhotoSuites, LibpngsTestPngs) {
    CheckSuite("contrib/testpngs", fs::path(LIBPNG_SOURCE_DIR) / "contrib/testpngs", InCrashers);
}

TEST(PhotoSuites, LibpngsCrashers) {
    CheckSuite("contrib/testpngs/crashers",
               fs::path(LIBPNG_SOURCE_DIR) / "contrib/testpngs/crashers", NotInCrashers);
}

TEST(PhotoSuites, LibjpegTurbosTestImages) {
    CheckSuite("testimages", fs::path(LIBJPEG_SOURCE_DIR) / "testimages", nullptr);
}

}  // namespace
