// Shrinking by area averaging and putting frames side by side.
#include "frame.h"

#include <algorithm>

namespace strips {

namespace {

// How much of each source pixel a destination pixel covers along one side, in units of
// 1/destination: destination pixel d spans [d * source, (d + 1) * source) in those units.
struct Span {
    int first;                 // the first source pixel covered
    std::vector<int> weights;  // its weight and those of the pixels after it (they sum to source)
};

std::vector<Span> Spans(int source, int destination) {
    std::vector<Span> spans(static_cast<std::size_t>(destination));
    for (int d = 0; d < destination; ++d) {
        const long begin = static_cast<long>(d) * source;
        const long end = begin + source;
        Span& span = spans[static_cast<std::size_t>(d)];
        span.first = static_cast<int>(begin / destination);
        for (long s = span.first; s * destination < end; ++s) {
            const long from = std::max(begin, s * destination);
            const long to = std::min(end, (s + 1) * destination);
            span.weights.push_back(static_cast<int>(to - from));
        }
    }
    return spans;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

}  // namespace

Frame Shrink(const Frame& frame, int width, int height) {
    const std::vector<Span> across = Spans(frame.width, width);
    const std::vector<Span> down = Spans(frame.height, height);
    // The weights of a destination pixel sum to source width x source height.
    const std::uint64_t total = static_cast<std::uint64_t>(frame.width) * frame.height;
    Frame result(width, height);
    for (int y = 0; y < height; ++y) {
        const Span& rows = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span& columns = across[static_cast<std::size_t>(x)];
            std::uint64_t sum[3] = {0, 0, 0};
            for (std::size_t j = 0; j < rows.weights.size(); ++j) {
                for (std::size_t i = 0; i < columns.weights.size(); ++i) {
                    const std::uint64_t weight =
                            static_cast<std::uint64_t>(rows.weights[j]) * columns.weights[i];
                    const std::uint32_t pixel = frame.At(columns.first + static_cast<int>(i),
                                                         rows.first + static_cast<int>(j));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += weight * Channel(pixel, 16 - 8 * c);
                }
            }
            std::uint32_t mean = 0;
            for (int c = 0; c < 3; ++c)
                mean |= static_cast<std::uint32_t>((sum[c] + total / 2) / total) << (16 - 8 * c);
            result.At(x, y) = mean;
        }
    }
    return result;
}

Frame SideBySide(const std::vector<Frame>& frames, int gap, std::uint32_t fill) {
    int width = 0;
    int height = 0;
    for (const Frame& frame : frames) {
        width += frame.width + (width == 0 ? 0 : gap);
        height = std::max(height, frame.height);
    }
    Frame strip(width, height, fill);
    int left = 0;
    for (const Frame& frame : frames) {
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                strip.At(left + x, y) = frame.At(x, y);
        left += frame.width + gap;
    }
    return strip;
}

}  // namespace strips
