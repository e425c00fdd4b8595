// The stretch rule, computed in two passes: each source row that a destination
// row needs is first scaled across into a row of 8.8 fixed-point channels, then
// the destination row is the weighted sum of those rows. An averaging axis
// weighs in 1/16384ths, adding up to exactly 1 for each destination index; an
// interpolating axis in 1/256ths. When no axis averages, a faster pass computes
// exactly the same sums with two channels to one machine word, and mixes its rows
// down two pixels at a time where the processor has SSE2 (both Windows builds).
#include "platform/common/stretch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr int kMixBits = 8;
constexpr int kMixOne = 1 << kMixBits;

/// How an interpolating axis makes one destination index: source pixels first and
/// second (the same at an edge), the second weighing fraction / 256.
struct Mix {
    int first;
    int second;
    int fraction;
};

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
/// source pixel coordinates; it mixes source pixels floor(u) and floor(u) + 1, the
/// fraction rounded to 1/256. Beyond the first and last source centres the edge pixel
/// is repeated. An axis of equal size is the fraction 0 throughout.
Mix MixAt(std::int64_t j, std::int64_t d, std::int64_t s) {
    if (s == d)
        return {static_cast<int>(j), static_cast<int>(j), 0};

    // (2j + 1) s < 2^33 * 2^31: exact in 64 unsigned bits.
    const std::uint64_t centre =
            (2 * static_cast<std::uint64_t>(j) + 1) * static_cast<std::uint64_t>(s);
    const auto ud = static_cast<std::uint64_t>(d);
    if (centre <= ud)
        return {0, 0, 0};
    const std::uint64_t k = (centre - ud) / (2 * ud);
    const std::uint64_t remainder = (centre - ud) % (2 * ud);
    const int last = static_cast<int>(s - 1);
    if (k >= static_cast<std::uint64_t>(last))
        return {last, last, 0};
    const auto fraction = static_cast<int>((remainder * kMixOne + ud) / (2 * ud));  // 0 .. kMixOne
    if (fraction == kMixOne)
        return {static_cast<int>(k + 1), static_cast<int>(k + 1), 0};
    return {static_cast<int>(k), static_cast<int>(k + 1), fraction};
}

/// The mixes of destination indices [from, to) of an axis that does not average.
std::vector<Mix> MakeMixes(const Axis& axis, std::int64_t from, std::int64_t to) {
    const std::int64_t d = axis.end - axis.begin;
    std::vector<Mix> mixes;
    mixes.reserve(static_cast<std::size_t>(to - from));
    for (std::int64_t index = from; index < to; ++index) {
        const std::int64_t i = index - axis.begin;
        mixes.push_back(MixAt(axis.mirrored ? d - 1 - i : i, d, axis.sourceLength));
    }
    return mixes;
}

/// The taps of destination indices [from, to) of the axis.
Taps MakeTaps(const Axis& axis, std::int64_t from, std::int64_t to) {
    const std::int64_t d = axis.end - axis.begin;
    const std::int64_t s = axis.sourceLength;
    Taps taps;
    if (s > d) {
        for (std::int64_t index = from; index < to; ++index) {
            const std::int64_t i = index - axis.begin;
            AddAverage(taps, axis.mirrored ? d - 1 - i : i, d, s);
        }
        return taps;
    }
    for (const Mix& mix : MakeMixes(axis, from, to)) {
        const std::int64_t far = std::int64_t{mix.fraction} << (kWeightBits - kMixBits);
        if (far == 0)
            taps.Add(mix.first, {kOne});
        else
            taps.Add(mix.first, {kOne - far, far});
    }
    return taps;
}

/// Source rows scaled across, the last two kept: consecutive destination rows share their
/// boundary source rows.
template <class Value>
class KeptRows {
public:
    explicit KeptRows(std::size_t length) {
        for (auto& slot : slots_)
            slot.values.resize(length);
    }

    /// Row y, made by make(y, values) unless it is kept.
    template <class Make>
    const Value* Row(int y, Make&& make) {
        Slot& slot = slots_[static_cast<std::size_t>(y) % slots_.size()];
        if (slot.row != y) {
            make(y, slot.values.data());
            slot.row = y;
        }
        return slot.values.data();
    }

private:
    struct Slot {
        int row = -1;
        std::vector<Value> values;
    };
    std::array<Slot, 2> slots_;
};

/// Source row y scaled across by taps: kChannels values per destination pixel, value * 256.
void ScaleAcross(const PixelView& source, const Taps& across, int y, std::uint16_t* out) {
    const std::uint32_t* line = source.Data + static_cast<std::int64_t>(y) * source.Stride;
    constexpr std::uint32_t half = 1u << (kAcrossShift - 1);
    for (std::size_t x = 0; x < across.first.size(); ++x) {
        const std::uint32_t* pixel = line + across.first[x];
        const std::int32_t* weight = across.weights.data() + across.offset[x];
        std::uint32_t blue = half, green = half, red = half;
        for (int t = 0; t < across.count[x]; ++t) {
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

// The pass for axes that only interpolate. A pixel is spread over a 64-bit word
// as four 16-bit lanes (blue, green, red, none); across, lane = a p + b q with
// a + b = 256 stays below 2^16. Down, blue and red are mixed in 32-bit lanes of
// one word and green in another, below 2^24. Each lane's sums are those of the
// general pass with its weights divided by 64.
constexpr std::uint64_t kEvenLanes = 0x0000FFFF0000FFFFull;
constexpr std::uint64_t kHalfInLanes = 0x0000800000008000ull;

std::uint64_t Spread(std::uint32_t p) {
    return (p & 0xFF) | (static_cast<std::uint64_t>(p & 0xFF00) << 8) |
           (static_cast<std::uint64_t>(p & 0xFF0000) << 16);
}

/// Source row y scaled across by mixes: one spread pixel per destination pixel, value * 256.
/// spread holds the row's pixels spread, one per source pixel.
void MixAcross(const PixelView& source, const std::vector<Mix>& across, int y,
               std::vector<std::uint64_t>& spread, std::uint64_t* out) {
    const std::uint32_t* line = source.Data + static_cast<std::int64_t>(y) * source.Stride;
    for (std::size_t x = 0; x < spread.size(); ++x)
        spread[x] = Spread(line[x]);
    for (std::size_t x = 0; x < across.size(); ++x) {
        const Mix& mix = across[x];
        out[x] = spread[static_cast<std::size_t>(mix.first)] *
                         static_cast<std::uint64_t>(kMixOne - mix.fraction) +
                 spread[static_cast<std::size_t>(mix.second)] *
                         static_cast<std::uint64_t>(mix.fraction);
    }
}

/// Where the destination rows go: in bands of rows rows at target, each handed to done (when
/// set) once it is full, and the last one when the rows end.
struct Bands {
    PixelTarget target;
    std::size_t rows;
    const BandDone* done;

    std::uint32_t* Row(std::size_t row) const {
        return target.Data + static_cast<std::int64_t>(row % rows) * target.Stride;
    }
    void Made(std::size_t row, std::size_t total) const {
        if (done != nullptr && ((row + 1) % rows == 0 || row + 1 == total)) {
            const std::size_t first = row - row % rows;
            (*done)(static_cast<int>(first), static_cast<int>(row + 1 - first));
        }
    }
};

/// A destination row mixed from two rows scaled across, upper weighing a / 256 and lower b / 256.
void MixDown(const std::uint64_t* upper, const std::uint64_t* lower, std::uint64_t a,
             std::uint64_t b, std::size_t width, std::uint32_t* out) {
    std::size_t x = 0;
#if defined(__SSE2__)
    // Two pixels at a time, the same sums: each 16-bit lane times its weight as a 32-bit product
    // (its low and high halves joined), the two rows' products and the half added, the top 16
    // bits kept. Weights up to 256 and lanes below 2^16 keep every sum below 2^25.
    const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(a));
    const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(b));
    const __m128i half = _mm_set1_epi32(0x8000);
    for (; x + 2 <= width; x += 2) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i uLow = _mm_mullo_epi16(u, upperWeight);
        const __m128i uHigh = _mm_mulhi_epu16(u, upperWeight);
        const __m128i lLow = _mm_mullo_epi16(l, lowerWeight);
        const __m128i lHigh = _mm_mulhi_epu16(l, lowerWeight);
        const __m128i first = _mm_add_epi32(
                _mm_add_epi32(_mm_unpacklo_epi16(uLow, uHigh), _mm_unpacklo_epi16(lLow, lHigh)),
                half);
        const __m128i second = _mm_add_epi32(
                _mm_add_epi32(_mm_unpackhi_epi16(uLow, uHigh), _mm_unpackhi_epi16(lLow, lHigh)),
                half);
        const __m128i words =
                _mm_packs_epi32(_mm_srli_epi32(first, 16), _mm_srli_epi32(second, 16));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < width; ++x) {
        const std::uint64_t blueRed =
                (upper[x] & kEvenLanes) * a + (lower[x] & kEvenLanes) * b + kHalfInLanes;
        const std::uint64_t green = ((upper[x] >> 16) & kEvenLanes) * a +
                                    ((lower[x] >> 16) & kEvenLanes) * b + kHalfInLanes;
        out[x] = static_cast<std::uint32_t>(((blueRed >> 16) & 0xFF) | (green & 0xFF0000) >> 8 |
                                            ((blueRed >> 32) & 0xFF0000));
    }
}

void ScaleMixed(const PixelView& source, const std::vector<Mix>& across,
                const std::vector<Mix>& down, const Bands& target) {
    const std::size_t width = across.size();
    KeptRows<std::uint64_t> rows(width);
    std::vector<std::uint64_t> spread(static_cast<std::size_t>(source.Width));
    const auto make = [&](int y, std::uint64_t* out) { MixAcross(source, across, y, spread, out); };
    for (std::size_t row = 0; row < down.size(); ++row) {
        const Mix& mix = down[row];
        const std::uint64_t* upper = rows.Row(mix.first, make);
        const std::uint64_t* lower = rows.Row(mix.second, make);
        const auto a = static_cast<std::uint64_t>(kMixOne - mix.fraction);
        const auto b = static_cast<std::uint64_t>(mix.fraction);
        MixDown(upper, lower, a, b, width, target.Row(row));
        target.Made(row, down.size());
    }
}

void ScaleAveraged(const PixelView& source, const Taps& across, const Taps& down,
                   const Bands& target) {
    const std::size_t width = across.first.size();
    const std::size_t values = width * kChannels;
    KeptRows<std::uint16_t> rows(values);
    const auto make = [&](int y, std::uint16_t* out) { ScaleAcross(source, across, y, out); };
    std::vector<std::uint32_t> sums(values);
    for (std::size_t row = 0; row < down.first.size(); ++row) {
        std::fill(sums.begin(), sums.end(), std::uint32_t{1} << (kDownShift - 1));
        for (int t = 0; t < down.count[row]; ++t) {
            const std::uint16_t* line = rows.Row(down.first[row] + t, make);
            const auto w = static_cast<std::uint32_t>(down.weights[down.offset[row] + t]);
            for (std::size_t v = 0; v < values; ++v)
                sums[v] += w * line[v];
        }
        std::uint32_t* out = target.Row(row);
        for (std::size_t column = 0; column < width; ++column) {
            const std::uint32_t* sum = sums.data() + kChannels * column;
            out[column] = (sum[0] >> kDownShift) | ((sum[1] >> kDownShift) << 8) |
                          ((sum[2] >> kDownShift) << 16);
        }
        target.Made(row, down.first.size());
    }
}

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

namespace {

/// Scale, through bands of rows.
void ScaleThrough(const PixelView& Source, const TRect& Rect, const TRect& Area,
                  const Bands& Target) {
    if (Source.Data == nullptr || Source.Width <= 0 || Source.Height <= 0 ||
        Target.target.Data == nullptr || Area.Left >= Area.Right || Area.Top >= Area.Bottom)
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
            const auto index = static_cast<std::size_t>(row - Area.Top);
            std::memcpy(Target.Row(index), from,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            Target.Made(index, static_cast<std::size_t>(Area.Bottom - Area.Top));
        }
        return;
    }

    if (Source.Width > x.end - x.begin || Source.Height > y.end - y.begin) {
        ScaleAveraged(Source, MakeTaps(x, Area.Left, Area.Right),
                      MakeTaps(y, Area.Top, Area.Bottom), Target);
    } else {
        ScaleMixed(Source, MakeMixes(x, Area.Left, Area.Right), MakeMixes(y, Area.Top, Area.Bottom),
                   Target);
    }
}

}  // namespace

void Scale(const PixelView& Source, const TRect& Rect, const TRect& Area, PixelTarget Target) {
    const auto rows = static_cast<std::size_t>(std::max(Area.Bottom - Area.Top, 1));
    ScaleThrough(Source, Rect, Area, {Target, rows, nullptr});
}

void ScaleInBands(const PixelView& Source, const TRect& Rect, const TRect& Area, int BandRows,
                  PixelTarget Band, const BandDone& Done) {
    ScaleThrough(Source, Rect, Area,
                 {Band, static_cast<std::size_t>(std::max(BandRows, 1)), &Done});
}

PixelView Packed(const PixelView& View, std::vector<std::uint32_t>& Storage) {
    Storage.clear();
    for (int y = 0; y < View.Height; ++y) {
        const std::uint32_t* row = View.Data + static_cast<std::int64_t>(y) * View.Stride;
        Storage.insert(Storage.end(), row, row + View.Width);
    }
    PixelView packed = View;
    packed.Data = Storage.data();
    packed.Stride = View.Width;
    return packed;
}

}  // namespace stretch
