// Median cut: the colours (weighted by how many pixels show them) are split
// again and again into two halves of equal weight along the widest channel of
// the box with the widest range, until there are 256 boxes; each box's colour
// is the weighted mean of its colours, and every colour maps to the nearest.
#include "palette.h"

#include <algorithm>
#include <limits>
#include <map>

namespace strips {

namespace {

constexpr std::size_t kMaximumColours = 256;

struct Weighted {
    std::uint32_t colour;
    std::uint64_t count;
};

int Channel(std::uint32_t colour, int c) {
    return static_cast<int>((colour >> (16 - 8 * c)) & 0xFF);
}

// A run of the colour list, with its widest channel and that channel's range.
struct Box {
    std::size_t begin, end;
    int channel = 0;
    int range = 0;
};

void Measure(const std::vector<Weighted>& colours, Box& box) {
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            low = std::min(low, Channel(colours[i].colour, c));
            high = std::max(high, Channel(colours[i].colour, c));
        }
        if (high - low > box.range) {
            box.range = high - low;
            box.channel = c;
        }
    }
}

std::uint32_t MeanColour(const std::vector<Weighted>& colours, const Box& box) {
    std::uint64_t sum[3] = {0, 0, 0};
    std::uint64_t weight = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[c] += colours[i].count * Channel(colours[i].colour, c);
        weight += colours[i].count;
    }
    std::uint32_t mean = 0;
    for (int c = 0; c < 3; ++c)
        mean |= static_cast<std::uint32_t>((sum[c] + weight / 2) / weight) << (16 - 8 * c);
    return mean;
}

std::vector<std::uint32_t> MedianCut(std::vector<Weighted> colours) {
    std::vector<Box> boxes{{0, colours.size()}};
    Measure(colours, boxes[0]);
    while (boxes.size() < kMaximumColours) {
        // The box with the widest range; the first of equals, so the choice never varies.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.range < b.range;
        });
        if (widest->range <= 0)
            break;  // every box holds one colour
        Box box = *widest;
        const int c = box.channel;
        std::sort(colours.begin() + static_cast<long>(box.begin),
                  colours.begin() + static_cast<long>(box.end),
                  [c](const Weighted& a, const Weighted& b) {
                      const int ca = Channel(a.colour, c), cb = Channel(b.colour, c);
                      return ca != cb ? ca < cb : a.colour < b.colour;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        // The split point: where half the weight is reached, leaving at least one colour a side.
        std::size_t split = box.begin + 1;
        std::uint64_t below = colours[box.begin].count;
        while (split < box.end - 1 && below * 2 < total)
            below += colours[split++].count;
        Box low{box.begin, split}, high{split, box.end};
        Measure(colours, low);
        Measure(colours, high);
        *widest = low;
        boxes.push_back(high);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes)
        palette.push_back(MeanColour(colours, box));
    return palette;
}

std::uint8_t Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = Channel(palette[i], c) - Channel(colour, c);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

IndexedFrame ReduceColours(const Frame& frame) {
    std::map<std::uint32_t, std::uint64_t> counts;
    for (std::uint32_t pixel : frame.pixels)
        ++counts[pixel & 0xFFFFFF];
    std::vector<Weighted> colours;
    for (const auto& [colour, count] : counts)
        colours.push_back({colour, count});

    IndexedFrame result{frame.width, frame.height, {}, {}};
    if (colours.size() <= kMaximumColours) {
        for (const Weighted& w : colours)
            result.palette.push_back(w.colour);
    } else {
        result.palette = MedianCut(colours);
    }
    std::map<std::uint32_t, std::uint8_t> index;
    for (const Weighted& w : colours)
        index[w.colour] = Nearest(result.palette, w.colour);
    result.indices.reserve(frame.pixels.size());
    for (std::uint32_t pixel : frame.pixels)
        result.indices.push_back(index[pixel & 0xFFFFFF]);
    return result;
}

}  // namespace strips
