// The pixel buffers kept for reuse: memory given back serves the next picture
// that fits, and only a few buffers are kept.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/pixel_buffers.h"

namespace {

/// Empties the store: buffers kept by earlier tests would be found instead of ours.
void EmptyStore() {
    std::vector<pixel_buffers::Buffer> taken;
    while (pixel_buffers::KeptCount() > 0) {
        taken.emplace_back();
        pixel_buffers::Resize(taken.back(), 1);
    }
}

TEST(PixelBuffers, AGivenBackBufferServesTheNextOneThatFits) {
    EmptyStore();
    pixel_buffers::Buffer large(1000);
    pixel_buffers::Buffer small(100);
    const std::uint32_t* largeMemory = large.data();
    const std::uint32_t* smallMemory = small.data();
    pixel_buffers::GiveBack(large);
    pixel_buffers::GiveBack(small);
    EXPECT_TRUE(large.empty());
    EXPECT_EQ(pixel_buffers::KeptCount(), 2u);

    // The smallest that can hold the pixels is taken.
    pixel_buffers::Buffer picture;
    pixel_buffers::Resize(picture, 80);
    EXPECT_EQ(picture.data(), smallMemory);
    EXPECT_EQ(picture.size(), 80u);
    // Grown beyond its memory: the other kept buffer, and its own memory is kept instead.
    pixel_buffers::Resize(picture, 900);
    EXPECT_EQ(picture.data(), largeMemory);
    EXPECT_EQ(picture.size(), 900u);
    EXPECT_EQ(pixel_buffers::KeptCount(), 1u);
    // Nothing kept is large enough: new memory.
    pixel_buffers::Buffer huge;
    pixel_buffers::Resize(huge, 5000);
    EXPECT_EQ(huge.size(), 5000u);
    EXPECT_EQ(pixel_buffers::KeptCount(), 1u);
}

TEST(PixelBuffers, OnlyTheLargestFewAreKept) {
    EmptyStore();
    std::vector<const std::uint32_t*> memory;
    for (std::size_t size = 10; size <= 60; size += 10) {
        pixel_buffers::Buffer buffer(size);
        memory.push_back(buffer.data());
        pixel_buffers::GiveBack(buffer);
    }
    EXPECT_EQ(pixel_buffers::KeptCount(), 4u);
    // The two smallest went: a buffer of 15 pixels gets the one of 30.
    pixel_buffers::Buffer picture;
    pixel_buffers::Resize(picture, 15);
    EXPECT_EQ(picture.data(), memory[2]);
}

}  // namespace
