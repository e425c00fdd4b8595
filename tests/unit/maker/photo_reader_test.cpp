// The window's reading thread: a photo's thumbnail first, then its frames as the show draws
// them; a refusal in words; a removed photo's outcomes dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "maker/window/photo_reader.h"
#include "photo_set.h"
#include "photoset/photo_files.h"

namespace {

namespace fs = std::filesystem;
using maker::ReadOutcome;

class MakerPhotoReader : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  (std::string("maker-reader-") +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (folder_ / name).string();
        photo_files::WriteFile(path, bytes);
        return path;
    }

    /// Collects outcomes until `count` came, waiting for each with a generous deadline.
    std::vector<ReadOutcome> Outcomes(maker::PhotoReader& reader, std::size_t count) {
        std::vector<ReadOutcome> outcomes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (outcomes.size() < count && std::chrono::steady_clock::now() < deadline) {
            ReadOutcome outcome;
            if (reader.Collect(outcome)) {
                outcomes.push_back(std::move(outcome));
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            woken_.wait_for(lock, std::chrono::milliseconds(50));
        }
        return outcomes;
    }

    std::function<void()> Wake() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_.notify_all();
        };
    }

    fs::path folder_;
    std::mutex mutex_;
    std::condition_variable woken_;
};

/// Reads as the window does, at the size the reader asks for.
photoset::Photo Decode(const std::string& path, const photoset::SizeCheck& largeEnough) {
    return photoset::PhotoFile(path).Decode(largeEnough);
}

TEST_F(MakerPhotoReader, GivesTheThumbnailThenTheFramesOrTheRefusal) {
    // A wide photo stored turned: orientation 6 shows it upright, 300 x 400.
    const std::string turned = Write(
            "turned.jpg",
            photo_files::Jpeg(
                    photo_files::Quarters(400, 300, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF), 6));
    const std::string empty = Write("empty.jpg", {});
    maker::PhotoReader reader(Decode, Wake(), 48, 36);
    reader.Read(1, turned);
    reader.Read(2, empty);
    const std::vector<ReadOutcome> outcomes = Outcomes(reader, 3);
    ASSERT_EQ(outcomes.size(), 3u);

    EXPECT_EQ(outcomes[0].What, ReadOutcome::Kind::Thumbnail);
    EXPECT_EQ(outcomes[0].Id, 1u);
    EXPECT_EQ(outcomes[0].ShownWidth, 300);
    EXPECT_EQ(outcomes[0].ShownHeight, 400);
    EXPECT_EQ(outcomes[0].Thumbnail.Width, 48);
    EXPECT_EQ(outcomes[0].Thumbnail.Height, 36);

    EXPECT_EQ(outcomes[1].What, ReadOutcome::Kind::Frames);
    const photoset::Photo photo = photoset::ReadPhoto(turned);
    EXPECT_EQ(outcomes[1].Fitted.Pixels,
              photoset::FitToFrame(photo, 1024, 768, photoset::FitMode::Fit).Pixels);
    EXPECT_EQ(outcomes[1].Filled.Pixels,
              photoset::FitToFrame(photo, 1024, 768, photoset::FitMode::Fill).Pixels);
    // Fit of a portrait photo: black bars at the sides.
    EXPECT_EQ(outcomes[1].Fitted.Pixels[0], 0u);
    EXPECT_NE(outcomes[1].Filled.Pixels[0], 0u);

    EXPECT_EQ(outcomes[2].What, ReadOutcome::Kind::Refused);
    EXPECT_EQ(outcomes[2].Id, 2u);
    EXPECT_EQ(outcomes[2].Refusal, "is empty");
}

TEST_F(MakerPhotoReader, DropsTheOutcomesOfAForgottenPhoto) {
    const std::string photo =
            Write("a.png", photo_files::Png(photo_files::Quarters(64, 48, 1, 2, 3, 4)));
    const std::string other =
            Write("b.png", photo_files::Png(photo_files::Quarters(64, 48, 5, 6, 7, 8)));
    maker::PhotoReader reader(Decode, Wake(), 48, 36);
    reader.Read(1, photo);
    reader.Forget(1);
    reader.Read(2, other);
    const std::vector<ReadOutcome> outcomes = Outcomes(reader, 2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const ReadOutcome& outcome : outcomes)
        EXPECT_EQ(outcome.Id, 2u);
}

}  // namespace
