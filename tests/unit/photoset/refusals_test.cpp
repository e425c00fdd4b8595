// What make-saver refuses, each with a small file made here, in a folder whose name has a
// space and letters outside ASCII: the reason given, and nothing made of the photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "photo.h"
#include "photo_files.h"
#include "photo_set.h"

namespace {

namespace fs = std::filesystem;
using photo_files::Jpeg;
using photo_files::Png;
using photo_files::Quarters;

std::vector<std::uint8_t> SmallJpeg() {
    return Jpeg(Quarters(64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
}

std::vector<std::uint8_t> SmallPng() {
    return Png(Quarters(64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
}

/// The first `size` bytes of the file; its first half when size is 0.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size = 0) {
    bytes.resize(size == 0 ? bytes.size() / 2 : size);
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct RefusalCase {
    const char* FileName;
    std::function<std::vector<std::uint8_t>()> Bytes;
    const char* Reason;  // the refusal's words
};

const RefusalCase kRefusalCases[] = {
        {"empty.jpg", [] { return std::vector<std::uint8_t>{}; }, "is empty"},
        {"cut short.jpg", [] { return Cut(SmallJpeg()); },
         "is not a readable JPEG: the file ends before the picture does"},
        {"cut short.png", [] { return Cut(SmallPng()); },
         "is not a readable PNG: the file ends before the picture does"},
        {"header only.png", [] { return Cut(SmallPng(), 12); },
         "is not a readable PNG: the file ends before the picture does"},
        {"animation.jpg", [] { return Text("GIF89a\x01\x00\x01\x00"); },
         "is not a JPEG or PNG file (it is a GIF picture)"},
        {"notes.jpg", [] { return Text("holiday notes\n"); }, "is not a JPEG or PNG file"},
        {"no height.jpg", [] { return photo_files::WithJpegSize(SmallJpeg(), 64, 0); },
         "has 0 pixels on a side"},
        {"no width.png", [] { return photo_files::WithPngSize(SmallPng(), 0, 48); },
         "has 0 pixels on a side (0 x 48)"},
        {"huge.jpg", [] { return photo_files::WithJpegSize(SmallJpeg(), 12000, 9000); },
         "is too large: 12000 x 9000 pixels, more than the limit of 100 megapixels (decoding it "
         "would take more than 400 MB)"},
        {"huge.png", [] { return photo_files::WithPngSize(SmallPng(), 20000, 20000); },
         "is too large: 20000 x 20000 pixels, more than the limit of 100 megapixels"},
};

class PhotoRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: CTest runs the tests side by side, in processes of
        // their own, and the native and sanitizer trees may run at once.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) /
                  ("photoset Пример José " + std::string(test->name()) + " " +
                   std::to_string(static_cast<long>(getpid())));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (folder_ / name).string();
        photo_files::WriteFile(path, bytes);
        return path;
    }

    fs::path folder_;
};

TEST_F(PhotoRefusals, NameTheReasonAndMakeNothing) {
    for (const RefusalCase& c : kRefusalCases) {
        const std::string path = Put(c.FileName, c.Bytes());
        const photoset::Made made = photoset::MakePictures(path, photoset::FitMode::Fit, true);
        EXPECT_EQ(made.Refusal.rfind(c.Reason, 0), 0U)
                << c.FileName << ": \"" << made.Refusal << "\"";
        EXPECT_TRUE(made.Frame.empty() && made.Preview.empty() && made.Icon.empty()) << c.FileName;
    }
}

TEST_F(PhotoRefusals, AcceptTheSameFilesWhole) {
    // The files the refusals damage, undamaged and in the same folder: the fixtures are sound.
    for (const auto& [name, bytes] :
         {std::pair{"whole photo.jpg", SmallJpeg()}, std::pair{"whole photo.png", SmallPng()},
          std::pair{"a PNG named.jpg", SmallPng()}}) {
        const photoset::Made made =
                photoset::MakePictures(Put(name, bytes), photoset::FitMode::Fill, true);
        EXPECT_EQ(made.Refusal, "") << name;
        EXPECT_FALSE(made.Frame.empty()) << name;
    }
}

TEST_F(PhotoRefusals, AMissingFileOrAFolderAmongPhotos) {
    const photoset::Made missing =
            photoset::MakePictures((folder_ / "gone.jpg").string(), photoset::FitMode::Fit, true);
    EXPECT_EQ(missing.Refusal, "cannot be read: No such file or directory");
    const photoset::Made folder =
            photoset::MakePictures(folder_.string(), photoset::FitMode::Fit, true);
    EXPECT_EQ(folder.Refusal, "is a folder: give one folder alone, or photo files");
}

/// A file of this size that takes no room: its bytes read as zeros.
void PutSparse(const fs::path& path, std::uintmax_t size) {
    photo_files::WriteFile(path.string(), {});
    fs::resize_file(path, size);
}

/// The bytes this process has read through the kernel so far.
std::int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return -1;
}

struct FileSystemCase {
    const char* What;
    std::function<std::string(const fs::path& folder)> MakePath;  // empty: the case is skipped
    const char* Refusal;
};

TEST_F(PhotoRefusals, WhatTheFileSystemSaysOfAPathIsARefusal) {
    const bool root = geteuid() == 0;
    const FileSystemCase cases[] = {
            {"a name longer than the file system allows",
             [](const fs::path& folder) {
                 return (folder / (std::string(300, 'x') + ".jpg")).string();
             },
             "cannot be read: File name too long"},
            {"a folder name longer than the file system allows",
             [](const fs::path& folder) {
                 return (folder / std::string(300, 'd') / "photo.jpg").string();
             },
             "cannot be read: File name too long"},
            {"a link that leads to itself",
             [](const fs::path& folder) {
                 fs::create_symlink("loop.jpg", folder / "loop.jpg");
                 return (folder / "loop.jpg").string();
             },
             "cannot be read: Too many levels of symbolic links"},
            {"a path through a file",
             [](const fs::path& folder) {
                 photo_files::WriteFile((folder / "photo.jpg").string(), SmallJpeg());
                 return (folder / "photo.jpg" / "photo.jpg").string();
             },
             "cannot be read: Not a directory"},
            {"a folder that cannot be looked into",
             [root](const fs::path& folder) {
                 if (root)  // the administrator looks into every folder
                     return std::string();
                 fs::create_directories(folder / "closed");
                 photo_files::WriteFile((folder / "closed" / "photo.jpg").string(), SmallJpeg());
                 fs::permissions(folder / "closed", fs::perms::none);
                 return (folder / "closed" / "photo.jpg").string();
             },
             "cannot be read: Permission denied"},
            {"a named pipe, which would wait for a writer",
             [](const fs::path& folder) {
                 const fs::path path = folder / "pipe.jpg";
                 EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                 return path.string();
             },
             "is not a regular file"},
            {"a device that never ends", [](const fs::path&) { return std::string("/dev/zero"); },
             "is not a regular file"},
            {"a socket",
             [](const fs::path& folder) {
                 const fs::path path = folder / "socket.jpg";
                 sockaddr_un address{};
                 address.sun_family = AF_UNIX;
                 path.string().copy(address.sun_path, sizeof address.sun_path - 1);
                 const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 EXPECT_EQ(
                         bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                         0);
                 close(socket);
                 return path.string();
             },
             "is not a regular file"},
            {"a file whose reading fails",
             [](const fs::path&) { return std::string("/proc/self/mem"); },
             "cannot be read: Input/output error"},
            {"a file larger than any photo",
             [](const fs::path& folder) {
                 PutSparse(folder / "film.jpg", (std::uintmax_t{1} << 30) + 1);
                 return (folder / "film.jpg").string();
             },
             "is too large: more than 1024 MB, which no photo takes (it was not read)"},
    };
    for (const FileSystemCase& c : cases) {
        const std::string path = c.MakePath(folder_);
        if (path.empty())
            continue;
        const photoset::Made made = photoset::MakePictures(path, photoset::FitMode::Fit, true);
        EXPECT_EQ(made.Refusal, c.Refusal) << c.What;
        EXPECT_TRUE(made.Frame.empty() && made.Preview.empty() && made.Icon.empty()) << c.What;
    }
    if (!root)
        fs::permissions(folder_ / "closed", fs::perms::owner_all);
}

TEST_F(PhotoRefusals, AFileThatIsNoPhotoIsKnownByItsFirstBytes) {
    // 256 MB of zeros named as a photo: refused after its first bytes, not read whole.
    constexpr std::int64_t kSize = std::int64_t{256} << 20;
    PutSparse(folder_ / "zeros.jpg", kSize);
    const std::int64_t before = BytesReadSoFar();
    ASSERT_GE(before, 0) << "/proc/self/io has no rchar";
    const photoset::Made made =
            photoset::MakePictures((folder_ / "zeros.jpg").string(), photoset::FitMode::Fit, true);
    EXPECT_EQ(made.Refusal, "is not a JPEG or PNG file");
    EXPECT_LT(BytesReadSoFar() - before, kSize / 100);
}

std::string ChoiceRefusal(const std::vector<std::string>& arguments) {
    try {
        photoset::ChoosePhotos(arguments);
    } catch (const photoset::PhotoRefused& refusal) {
        return refusal.what();
    }
    return "";
}

TEST_F(PhotoRefusals, NoPhotosOrMoreThanTheShowsPlaces) {
    EXPECT_EQ(ChoiceRefusal({}),
              "no photos given: name 1 to 19 JPEG or PNG files, or a folder of them");
    EXPECT_EQ(ChoiceRefusal(std::vector<std::string>(20, "photo.jpg")),
              "20 photos given: the show has 19 places, so at most 19 photos");
    EXPECT_EQ(ChoiceRefusal({folder_.string()}),
              folder_.string() +
                      ": the folder holds no photos (files ending in .jpg, .jpeg or .png)");
    for (int i = 0; i < 20; ++i)
        Put("photo " + std::to_string(100 + i) + ".jpg", {});
    EXPECT_EQ(ChoiceRefusal({folder_.string()}),
              "20 photos given (in " + folder_.string() +
                      "): the show has 19 places, so at most 19 photos");
    EXPECT_EQ(ChoiceRefusal(std::vector<std::string>(19, "photo.jpg")), "");
}

TEST_F(PhotoRefusals, AFolderGivesItsPhotosSortedByName) {
    for (const char* name : {"b.PNG", "a.jpeg", "c.JPG", "notes.txt", "desktop.ini", "0.gif"})
        Put(name, {});
    fs::create_directories(folder_ / "d.jpg");  // a folder, whatever its name
    const std::vector<std::string> chosen = photoset::ChoosePhotos({folder_.string()});
    const std::vector<std::string> expected = {(folder_ / "a.jpeg").string(),
                                               (folder_ / "b.PNG").string(),
                                               (folder_ / "c.JPG").string()};
    EXPECT_EQ(chosen, expected);
}

}  // namespace
