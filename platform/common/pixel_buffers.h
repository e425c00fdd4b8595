// Buffers of pixels that are used again instead of being freed. Memory that a
// process has not written yet costs a page fault for every 4 KB at its first
// writing (under Wine here about 20 ms for one 1920x1080 picture), and the show
// scales pictures of the same sizes at every transition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixel_buffers {

using Buffer = std::vector<std::uint32_t>;

/// Makes Buffer hold Count pixels, of no particular value. A buffer too small to hold them
/// is exchanged for the smallest kept one that can, or for a new one.
void Resize(Buffer& Pixels, std::size_t Count);

/// Keeps Pixels' memory for a later Resize (a few buffers are kept, the largest ones) and
/// leaves Pixels empty.
void GiveBack(Buffer& Pixels);

/// How many buffers are kept now (for the tests).
std::size_t KeptCount();

}  // namespace pixel_buffers
