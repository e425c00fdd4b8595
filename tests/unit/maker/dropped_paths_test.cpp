// What the window takes from dropped or picked paths: files as given, folders' photos by name,
// the system's formats only where the system reads them, and a word for an empty folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maker/window/dropped_paths.h"

namespace {

namespace fs = std::filesystem;
using maker::PhotoFormats;

class MakerDroppedPaths : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("maker-dropped-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Make(const std::string& relative) {
        const fs::path path = root_ / fs::u8path(relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return Utf8(path);
    }
    std::string Folder(const std::string& relative) {
        const fs::path path = root_ / fs::u8path(relative);
        fs::create_directories(path);
        return Utf8(path);
    }
    static std::string Utf8(const fs::path& path) {
        const auto text = path.u8string();
        return std::string(text.begin(), text.end());
    }
    static std::vector<std::string> Names(const std::vector<std::string>& paths) {
        std::vector<std::string> names;
        for (const std::string& path : paths)
            names.push_back(Utf8(fs::u8path(path).filename()));
        return names;
    }

    fs::path root_;
};

TEST_F(MakerDroppedPaths, AFolderGivesItsPhotosByNameAndAFileItself) {
    const std::string folder = Folder("Фото 写真");
    for (const char* name : {"c.PNG", "a.jpg", "b.JPEG", "notes.txt", "d.gif", "e.heic"})
        Make(std::string("Фото 写真/") + name);
    Make("Фото 写真/inner/f.jpg");  // subfolders are not entered
    const std::string loose = Make("loose.bin");

    const maker::Expanded plain = maker::ExpandPaths({loose, folder}, PhotoFormats::JpegAndPng);
    EXPECT_EQ(Names(plain.Photos),
              (std::vector<std::string>{"loose.bin", "a.jpg", "b.JPEG", "c.PNG"}));
    EXPECT_TRUE(plain.Notes.empty());

    const maker::Expanded windows = maker::ExpandPaths({folder}, PhotoFormats::WithSystemCodecs);
    EXPECT_EQ(Names(windows.Photos),
              (std::vector<std::string>{"a.jpg", "b.JPEG", "c.PNG", "d.gif", "e.heic"}));
}

TEST_F(MakerDroppedPaths, AFolderWithoutPhotosIsNamed) {
    const std::string folder = Folder("empty");
    Make("empty/readme.txt");
    const maker::Expanded expanded = maker::ExpandPaths({folder}, PhotoFormats::JpegAndPng);
    EXPECT_TRUE(expanded.Photos.empty());
    EXPECT_EQ(expanded.Notes, (std::vector<std::string>{folder + ": the folder holds no photos"}));
}

TEST(MakerPhotoEndings, KnowsTheEndingsOfEachSetOfFormats) {
    struct Case {
        const char* Path;
        bool Plain;
        bool Windows;
    };
    const Case cases[] = {
            {"x.jpg", true, true},   {"x.JPG", true, true},       {"x.jpeg", true, true},
            {"x.png", true, true},   {"x.bmp", false, true},      {"x.gif", false, true},
            {"x.tif", false, true},  {"x.TIFF", false, true},     {"x.webp", false, true},
            {"x.heic", false, true}, {"x.heif", false, true},     {"x.txt", false, false},
            {"jpg", false, false},   {"x.jpg.txt", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maker::HasPhotoEnding(c.Path, PhotoFormats::JpegAndPng), c.Plain) << c.Path;
        EXPECT_EQ(maker::HasPhotoEnding(c.Path, PhotoFormats::WithSystemCodecs), c.Windows)
                << c.Path;
    }
}

}  // namespace
