// The stretch rule, computed in two passes: each source row that a destination
// row needs is first scaled across into a row of 8.8 fixed-point channels, then
// the destination row is the weighted sum of those rows. The weights of one
// destination index add up to exactly 1 in 1/16384ths; the sums fit 32 bits:
// across, 255 * 2^14 (kept as value * 256 after rounding), down, 65280 * 2^14.
#include "platform/common/stretch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace stretch {

namespace {

constexpr int kWeightBits = 14;
constexpr std::int64_t kOne = std::int64_t{1} << kWeightBits;
constexpr int kAcrossShift = kWeightBits - 8;  // across sums kept as value * 256
constexpr int kDownShift = kWeightBits + 8;
constexpr int kChannels = 3;  // blue, green, red, as they lie in memory

/// One axis of the rectangle, normalised: destination [begin, end) shows the source
/// pixels [0, sourceLength), in reverse order when mirrored.
struct Axis {
    std::int64_t begin;
    std::int64_t end;
    bool mirrored;
    int sourceLength;
};

Axis MakeAxis(std::int64_t start, std::int64_t extent, int sourceLength) {
    if (extent >= 0)
        return {start, start + extent, false, sourceLength};
    return {start + extent, start, true, sourceLength};
}

/// The taps of a run of destination indices: index i reads count[i] consecutive
/// source pixels from first[i], with weights[offset[i] ...], adding up to kOne.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::size_t> offset;
    std::vector<std::int32_t> weights;

    void Add(int source, std::initializer_list<std::int64_t> tapWeights) {
        first.push_back(source);
        count.push_back(static_cast<int>(tapWeights.size()));
        offset.push_back(weights.size());
        for (const std::int64_t w : tapWeights)
            weights.push_back(static_cast<std::int32_t>(w));
    }
};

/// Area average: destination pixel j covers the source interval [j s, (j + 1) s) in
/// units of 1/d; each source pixel weighs what it covers of it. The weights are
/// rounded cumulatively, so that they add up to exactly kOne.
void AddAverage(Taps& taps, std::int64_t j, std::int64_t d, std::int64_t s) {
    const std::int64_t a = j * s;
    const std::int64_t b = a + s;
    const auto firstSource = static_cast<int>(a / d);
    taps.first.push_back(firstSource);
    taps.offset.push_back(taps.weights.size());
    std::int64_t covered = 0;
    std::int64_t given = 0;
    int count = 0;
    for (std::int64_t k = firstSource; k < s && k * d < b; ++k) {
        covered += std::min(b, (k + 1) * d) - std::max(a, k * d);
        const std::int64_t upTo = (covered * kOne + s / 2) / s;
        taps.weights.push_back(static_cast<std::int32_t>(upTo - given));
        given = upTo;
        ++count;
    }
    taps.count.push_back(count);
}

/// Bilinear: the centre of destination pixel j lies at u = ((2j + 1) s - d) / 2d in
/// source pixel coordinates; it mixes source pixels floor(u) and floor(u) + 1. Beyond
/// the first and last source centres the edge pixel is repeated.
void AddBilinear(Taps& taps, std::int64_t j, std::int64_t d, std::int64_t s) {
    // (2j + 1) s < 2^33 * 2^31: exact in 64 unsigned bits.
    const std::uint64_t centre =
            (2 * static_cast<std::uint64_t>(j) + 1) * static_cast<std::uint64_t>(s);
    const auto ud = static_cast<std::uint64_t>(d);
    if (centre <= ud) {
        taps.Add(0, {kOne});
        return;
    }
    const std::uint64_t k = (centre - ud) / (2 * ud);
    const std::uint64_t remainder = (centre - ud) % (2 * ud);
    if (k >= static_cast<std::uint64_t>(s - 1)) {
        taps.Add(static_cast<int>(s - 1), {kOne});
        return;
    }
    const auto far = static_cast<std::int64_t>((remainder * static_cast<std::uint64_t>(kOne) + ud) /
                                               (2 * ud));
    if (far == 0)
        taps.Add(static_cast<int>(k), {kOne});
    else if (far == kOne)
        taps.Add(static_cast<int>(k + 1), {kOne});
    else
        taps.Add(static_cast<int>(k), {kOne - far, far});
}

/// The taps of destination indices [from, to) of the axis.
Taps MakeTaps(const Axis& axis, std::int64_t from, std::int64_t to) {
    const std::int64_t d = axis.end - axis.begin;
    const std::int64_t s = axis.sourceLength;
    Taps taps;
    const auto n = static_cast<std::size_t>(to - from);
    taps.first.reserve(n);
    taps.count.reserve(n);
    taps.offset.reserve(n);
    for (std::int64_t index = from; index < to; ++index) {
        const std::int64_t i = index - axis.begin;
        const std::int64_t j = axis.mirrored ? d - 1 - i : i;
        if (s == d)
            taps.Add(static_cast<int>(j), {kOne});
        else if (s > d)
            AddAverage(taps, j, d, s);
        else
            AddBilinear(taps, j, d, s);
    }
    return taps;
}

/// Source rows scaled across, kept for the next destination row: consecutive
/// destination rows share their boundary source rows.
class AcrossRows {
public:
    AcrossRows(const PixelView& source, const Taps& across)
        : source_(source), across_(across), width_(across.first.size()) {
        for (auto& slot : slots_)
            slot.values.resize(width_ * kChannels);
    }

    /// Source row y scaled across: kChannels values per destination pixel, value * 256.
    const std::uint16_t* Row(int y) {
        Slot& slot = slots_[static_cast<std::size_t>(y) % slots_.size()];
        if (slot.row != y) {
            Compute(y, slot.values.data());
            slot.row = y;
        }
        return slot.values.data();
    }

private:
    struct Slot {
        int row = -1;
        std::vector<std::uint16_t> values;
    };

    void Compute(int y, std::uint16_t* out) const {
        const std::uint32_t* line = source_.Data + static_cast<std::int64_t>(y) * source_.Stride;
        constexpr std::uint32_t half = 1u << (kAcrossShift - 1);
        for (std::size_t x = 0; x < width_; ++x) {
            const std::uint32_t* pixel = line + across_.first[x];
            const std::int32_t* weight = across_.weights.data() + across_.offset[x];
            std::uint32_t blue = half, green = half, red = half;
            for (int t = 0; t < across_.count[x]; ++t) {
                const std::uint32_t p = pixel[t];
                const auto w = static_cast<std::uint32_t>(weight[t]);
                blue += w * (p & 0xFF);
                green += w * ((p >> 8) & 0xFF);
                red += w * ((p >> 16) & 0xFF);
            }
            out[kChannels * x] = static_cast<std::uint16_t>(blue >> kAcrossShift);
            out[kChannels * x + 1] = static_cast<std::uint16_t>(green >> kAcrossShift);
            out[kChannels * x + 2] = static_cast<std::uint16_t>(red >> kAcrossShift);
        }
    }

    const PixelView& source_;
    const Taps& across_;
    std::size_t width_;
    std::array<Slot, 2> slots_;
};

}  // namespace

bool VisiblePart(const TRect& Rect, const TRect& Clip, TRect& Visible) {
    const Axis x = MakeAxis(Rect.Left, std::int64_t{Rect.Right} - Rect.Left, 1);
    const Axis y = MakeAxis(Rect.Top, std::int64_t{Rect.Bottom} - Rect.Top, 1);
    const std::int64_t left = std::max<std::int64_t>(x.begin, Clip.Left);
    const std::int64_t right = std::min<std::int64_t>(x.end, Clip.Right);
    const std::int64_t top = std::max<std::int64_t>(y.begin, Clip.Top);
    const std::int64_t bottom = std::min<std::int64_t>(y.end, Clip.Bottom);
    if (left >= right || top >= bottom)
        return false;
    Visible = ::Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom));
    return true;
}

void Scale(const PixelView& Source, const TRect& Rect, const TRect& Area, PixelTarget Target) {
    if (Source.Data == nullptr || Source.Width <= 0 || Source.Height <= 0 ||
        Target.Data == nullptr || Area.Left >= Area.Right || Area.Top >= Area.Bottom)
        return;
    const Axis x = MakeAxis(Rect.Left, std::int64_t{Rect.Right} - Rect.Left, Source.Width);
    const Axis y = MakeAxis(Rect.Top, std::int64_t{Rect.Bottom} - Rect.Top, Source.Height);
    if (Area.Left < x.begin || Area.Right > x.end || Area.Top < y.begin || Area.Bottom > y.end)
        return;  // not a part of the rectangle
    const int width = Area.Right - Area.Left;

    // At the picture's own size, unmirrored: the pixels themselves.
    if (x.end - x.begin == Source.Width && y.end - y.begin == Source.Height && !x.mirrored &&
        !y.mirrored) {
        for (int row = Area.Top; row < Area.Bottom; ++row) {
            const std::uint32_t* from = Source.Data +
                                        (row - y.begin) * static_cast<std::int64_t>(Source.Stride) +
                                        (Area.Left - x.begin);
            std::memcpy(Target.Data + static_cast<std::int64_t>(row - Area.Top) * Target.Stride,
                        from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
        return;
    }

    const Taps across = MakeTaps(x, Area.Left, Area.Right);
    const Taps down = MakeTaps(y, Area.Top, Area.Bottom);
    AcrossRows rows(Source, across);
    const std::size_t values = static_cast<std::size_t>(width) * kChannels;
    std::vector<std::uint32_t> sums(values);
    for (std::size_t row = 0; row < down.first.size(); ++row) {
        std::fill(sums.begin(), sums.end(), std::uint32_t{1} << (kDownShift - 1));
        for (int t = 0; t < down.count[row]; ++t) {
            const std::uint16_t* line = rows.Row(down.first[row] + t);
            const auto w = static_cast<std::uint32_t>(down.weights[down.offset[row] + t]);
            for (std::size_t v = 0; v < values; ++v)
                sums[v] += w * line[v];
        }
        std::uint32_t* out = Target.Data + static_cast<std::int64_t>(row) * Target.Stride;
        for (int column = 0; column < width; ++column) {
            const std::uint32_t* sum = sums.data() + kChannels * static_cast<std::size_t>(column);
            out[column] = (sum[0] >> kDownShift) | ((sum[1] >> kDownShift) << 8) |
                          ((sum[2] >> kDownShift) << 16);
        }
    }
}

}  // namespace stretch
