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

/// The most pixels kept together: a transition's pictures at 1920x1080 (two scaled copies of
/// 8 MB and their sources), but only one scaled copy at 3840x2160 (33 MB each), where keeping
/// more would hold memory that the show's peak cannot afford.
constexpr std::size_t MostKeptPixels = std::size_t{10} * 1024 * 1024;  // 40 MB

/// Makes Buffer hold Count pixels, of no particular value. A buffer too small to hold them
/// is exchanged for the smallest kept one that can, or for a new one.
void Resize(Buffer& Pixels, std::size_t Count);

/// Keeps Pixels' memory for a later Resize (a few buffers are kept, the largest ones that fit
/// within MostKeptPixels together) and leaves Pixels empty.
void GiveBack(Buffer& Pixels);

/// How many buffers are kept now (for the tests).
std::size_t KeptCount();

}  // namespace pixel_buffers
