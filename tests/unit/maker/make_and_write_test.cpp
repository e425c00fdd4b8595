// "Make saver…" off the window's thread: the saver written whole at the chosen place, or,
// when cancelled, refused or not writable, no file and the reason in words, the file that was
// there left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maker/window/make_and_write.h"
#include "photoset/photo_files.h"
#include "saver_maker.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using maker::SaverOutcome;

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MakerMakeAndWrite : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  (std::string("maker-make-") +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        installExe_ = ReadBytes(SAVER_TEST_WIN64_EXE);
        if (installExe_.empty())
            ADD_FAILURE() << SAVER_TEST_WIN64_EXE << " is missing: build the win64 preset first";
        photo_ = (folder_ / "photo.png").string();
        photo_files::WriteFile(photo_, photo_files::Png(photo_files::Quarters(
                                               64, 48, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF)));
    }
    void TearDown() override { fs::remove_all(folder_); }

    maker::SaverOrder Order(const std::string& target) const {
        maker::SaverOrder order;
        order.Photos = {photo_};
        order.Name = "Фото";
        order.Target = target;
        return order;
    }

    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    Bytes installExe_;
    std::string photo_;
};

TEST_F(MakerMakeAndWrite, WritesTheSaverTheSharedMakerMakes) {
    const std::string target = (folder_ / "Install.exe").string();
    std::vector<std::pair<int, int>> steps;
    const SaverOutcome outcome = maker::MakeAndWrite(
            Order(target), installExe_,
            [&](int done, int total) { steps.emplace_back(done, total); }, [] { return false; });
    ASSERT_EQ(outcome.What, SaverOutcome::Kind::Written) << outcome.Message;
    EXPECT_EQ(outcome.Message,
              "The saver was written to \"" + target +
                      "\". Run it as \"Install.exe\" from its folder to install it.");
    photoset::SaverRequest request;
    request.Photos = {photo_};
    request.Name = "Фото";
    EXPECT_EQ(ReadBytes(target), photoset::MakeSaverFile(request, installExe_, {}, {}).Bytes);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Install.exe", "photo.png"}));
}

TEST_F(MakerMakeAndWrite, CancelledLeavesNoFile) {
    const std::string target = (folder_ / "Install.exe").string();
    const SaverOutcome outcome =
            maker::MakeAndWrite(Order(target), installExe_, {}, [] { return true; });
    EXPECT_EQ(outcome.What, SaverOutcome::Kind::Cancelled);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"photo.png"}));
}

TEST_F(MakerMakeAndWrite, ARefusedPhotoIsNamedAndNoFileIsWritten) {
    const std::string empty = (folder_ / "empty.jpg").string();
    photo_files::WriteFile(empty, {});
    maker::SaverOrder order = Order((folder_ / "Install.exe").string());
    order.Photos.push_back(empty);
    const SaverOutcome outcome = maker::MakeAndWrite(order, installExe_, {}, {});
    EXPECT_EQ(outcome.What, SaverOutcome::Kind::Failed);
    EXPECT_EQ(outcome.Message, "No saver was made: \"" + empty + "\" is empty.");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"empty.jpg", "photo.png"}));
}

TEST_F(MakerMakeAndWrite, AFailedWriteIsToldAndLeavesTheTargetAsItWas) {
    // A folder in the target's place cannot be replaced by a file.
    const fs::path target = folder_ / "Install.exe";
    fs::create_directories(target / "inside");
    const SaverOutcome outcome = maker::MakeAndWrite(Order(target.string()), installExe_, {}, {});
    EXPECT_EQ(outcome.What, SaverOutcome::Kind::Failed);
    EXPECT_NE(outcome.Message.find("The saver could not be written: cannot write \"" +
                                   target.string() + "\""),
              std::string::npos)
            << outcome.Message;
    EXPECT_NE(outcome.Message.find("The file there was left as it was."), std::string::npos);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Install.exe", "photo.png"}));
}

}  // namespace
