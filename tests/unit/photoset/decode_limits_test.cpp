// How large a photo may be, read from its header before it is decoded, and how much memory the
// photos being decoded at once may take together.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <thread>

#include <unistd.h>

#include "header_size.h"
#include "make_all.h"
#include "memory_budget.h"
#include "photo.h"
#include "photo_files.h"

namespace {

namespace fs = std::filesystem;

struct SizeCase {
    std::int64_t Width;
    std::int64_t Height;
    bool TooLarge;
};

TEST(PhotoDecodeLimits, SizeProblemNeverOverflowsAndKeepsTheLimitExact) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kPngMost = 0xFFFF'FFFF;  // the largest side a PNG header can state
    const SizeCase cases[] = {
            {10'000, 10'000, false},
            {10'000, 10'001, true},
            {100'000'000, 1, false},
            {100'000'001, 1, true},
            {1, 100'000'000, false},
            {1, 100'000'001, true},
            {kPngMost, kPngMost, true},
            {kPngMost, 1, true},
            {0x1'0000'0001, 0x1'0000'0001, true},  // the product wraps to 2^33 + 1
            {kMost, kMost, true},
            {kMost, 1, true},
            {65'535, 65'535, true},
            {65'535, 1'525, false},
    };
    for (const SizeCase& c : cases) {
        const std::string problem = photoset::SizeProblem(c.Width, c.Height);
        EXPECT_EQ(problem.rfind("is too large: ", 0) == 0, c.TooLarge)
                << c.Width << " x " << c.Height << ": \"" << problem << "\"";
        if (!c.TooLarge) {
            EXPECT_EQ(problem, "") << c.Width << " x " << c.Height;
        }
    }
}

TEST(PhotoDecodeLimits, HeadersTellTheSizeFromTheirFirstBytes) {
    const photo_files::Pixels pixels = photo_files::Quarters(64, 48, 1, 2, 3, 4);
    std::int64_t width = 0;
    std::int64_t height = 0;
    // With an EXIF segment before the frame header, which the walk steps over.
    const std::vector<std::uint8_t> jpeg = photo_files::Jpeg(pixels, 6);
    ASSERT_TRUE(photoset::JpegHeaderSize(jpeg, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    const std::vector<std::uint8_t> png = photo_files::Png(pixels);
    ASSERT_TRUE(photoset::PngHeaderSize(png, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);

    // Cut before the frame header, or damaged on the way to it: no size.
    EXPECT_FALSE(photoset::JpegHeaderSize({jpeg.begin(), jpeg.begin() + 20}, width, height));
    std::vector<std::uint8_t> damaged = jpeg;
    damaged[2] = 0x00;
    EXPECT_FALSE(photoset::JpegHeaderSize(damaged, width, height));
    EXPECT_FALSE(photoset::PngHeaderSize({png.begin(), png.begin() + 20}, width, height));
}

TEST(PhotoDecodeLimits, ABudgetNeverHoldsMoreThanItsCapacity) {
    photoset::MemoryBudget budget(100);
    std::atomic<std::int64_t> held{0};
    std::atomic<std::int64_t> mostHeld{0};
    std::vector<std::thread> threads;
    // Amounts of 30 to 150: the last ones more than the whole, taken as the whole.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const std::int64_t bytes = 30 + 20 * t;
                const photoset::MemoryBudget::Reservation reservation = budget.Reserve(bytes);
                const std::int64_t now = held += std::min<std::int64_t>(bytes, 100);
                std::int64_t most = mostHeld;
                while (now > most && !mostHeld.compare_exchange_weak(most, now)) {
                }
                held -= std::min<std::int64_t>(bytes, 100);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_LE(mostHeld.load(), 100);
    // The largest asks were held, as the whole budget.
    EXPECT_EQ(budget.Peak(), 100);
}

TEST(PhotoDecodeLimits, MakeAllKeepsTheDecodesWithinTheBudgetAndTheOrder) {
    const fs::path folder = fs::path(::testing::TempDir()) /
                            ("photoset budget " + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Six photos of different colours and a refusal among them, on four threads, in a budget
    // that holds one of them at a time.
    std::vector<std::string> paths;
    for (std::uint32_t i = 0; i < 6; ++i) {
        const std::uint32_t colour = 0x202020 * (i + 1);
        paths.push_back((folder / ("photo " + std::to_string(i) + ".png")).string());
        photo_files::WriteFile(paths.back(), photo_files::Png(photo_files::Quarters(
                                                     400, 300, colour, colour, colour, colour)));
    }
    paths.insert(paths.begin() + 3, (folder / "gone.jpg").string());
    const std::int64_t onePhoto = 400 * 300 * 4;
    photoset::MemoryBudget budget(onePhoto + onePhoto / 2);
    const std::vector<photoset::Made> made =
            photoset::MakeAll(paths, photoset::FitMode::Fit, budget, 4);
    ASSERT_EQ(made.size(), paths.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i == 3) {
            EXPECT_EQ(made[i].Refusal, "cannot be read: No such file or directory");
            continue;
        }
        EXPECT_EQ(made[i].Refusal, "") << paths[i];
        EXPECT_EQ(made[i].Frame,
                  photoset::MakePictures(paths[i], photoset::FitMode::Fit, i == 0).Frame)
                << paths[i];
        EXPECT_EQ(made[i].Preview.empty(), i != 0) << paths[i];
    }
    EXPECT_GT(budget.Peak(), onePhoto);  // each held its pixels and its file's bytes
    EXPECT_LE(budget.Peak(), budget.Capacity());
    fs::remove_all(folder);
}

}  // namespace
