// Extended-precision arithmetic in integers: 64-bit significands, products and
// sums rounded to nearest with ties to even, exactly as an x87 unit in
// extended precision does for the finite, normal values the show uses.
#include "platform/extended.h"

#include <cmath>
#include <limits>

namespace {

// An unsigned 128-bit integer, high and low halves.
struct Wide {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

// Long multiplication with 32-bit halves as digits: four partial products, each of which fits in
// 64 bits, added at their places.
Wide Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Three terms below 2^32 cannot overflow 64 bits; the upper half of this sum is the carry into
    // the high word.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    Wide product;
    product.lo = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    product.hi = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return product;
}

// Shifts right by n (0..127), folding every bit shifted out into bit 0.
Wide ShiftRightSticky(Wide value, int n) {
    // Must leave early: the shift by 64 - n below would be a shift by 64, which C++ leaves
    // undefined.
    if (n == 0)
        return value;
    bool sticky;
    Wide result;
    if (n >= 64) {
        const int m = n - 64;
        sticky = value.lo != 0 || (m > 0 && (value.hi & ((std::uint64_t{1} << m) - 1)) != 0);
        result.lo = m == 0 ? value.hi : value.hi >> m;
        result.hi = 0;
    } else {
        sticky = (value.lo & ((std::uint64_t{1} << n) - 1)) != 0;
        result.lo = (value.lo >> n) | (value.hi << (64 - n));
        result.hi = value.hi >> n;
    }
    // The lost bits survive as one set bit, so a value just above a tie is still seen as above it
    // when it is rounded.
    if (sticky)
        result.lo |= 1;
    return result;
}

Wide ShiftLeftOne(Wide value) {
    return Wide{(value.hi << 1) | (value.lo >> 63), value.lo << 1};
}

}  // namespace

Extended::Extended(std::int64_t value) {
    if (value == 0)
        return;
    negative_ = value < 0;
    // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart in the
    // signed type; its magnitude 2^63 fits here.
    std::uint64_t magnitude =
            negative_ ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // The value is significand * 2^(exponent - 63) with the top bit of the significand set. For 5
    // the loop shifts 61 times, which leaves exponent 2. Zero has returned above, as the loop
    // would never end for it.
    int exponent = 63;
    while ((magnitude >> 63) == 0) {
        magnitude <<= 1;
        --exponent;
    }
    significand_ = magnitude;
    exponent_ = exponent;
}

Extended Extended::FromDouble(double value) {
    Extended result;
    // Taken before the zero test so that -0.0 keeps its sign; a comparison with 0 could not see
    // it.
    result.negative_ = std::signbit(value);
    if (value == 0.0)
        return result;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // fraction * 2^64 is an integer below 2^64 for every double.
    result.significand_ = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    // frexp gives a fraction in [0.5, 1), while the exponent here belongs to a significand in [1,
    // 2). 1.0 comes as 0.5 * 2^1 and is stored as 2^63 with exponent 0.
    result.exponent_ = exponent - 1;
    result.negative_ = value < 0;
    return result;
}

Extended Extended::FromBytes(const std::array<std::uint8_t, 10>& bytes) {
    Extended result;
    std::uint64_t significand = 0;
    // The lowest byte comes first in the array, so the bytes are gathered from index 7 down.
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
    const unsigned signAndExponent =
            static_cast<unsigned>(bytes[8]) | (static_cast<unsigned>(bytes[9]) << 8);
    result.negative_ = (signAndExponent & 0x8000) != 0;
    if (significand == 0)
        return result;
    int exponent = static_cast<int>(signAndExponent & 0x7FFF) - 16383;
    // The arithmetic relies on a set top bit, so a significand stored without one is shifted up
    // and its exponent lowered to match.
    while ((significand >> 63) == 0) {
        significand <<= 1;
        --exponent;
    }
    result.negative_ = (signAndExponent & 0x8000) != 0;
    result.significand_ = significand;
    result.exponent_ = exponent;
    return result;
}

std::array<std::uint8_t, 10> Extended::Bytes() const {
    std::array<std::uint8_t, 10> bytes{};
    if (significand_ == 0) {
        bytes[9] = negative_ ? 0x80 : 0;
        return bytes;
    }
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(significand_ >> (8 * i));
    // The exponent is stored with 16383 added and the sign above it in bit 15. 1.0 gives 0x3FFF,
    // so bytes 8 and 9 are 0xFF and 0x3F, after a significand whose byte 7 is 0x80.
    const unsigned signAndExponent =
            static_cast<unsigned>(exponent_ + 16383) | (negative_ ? 0x8000u : 0u);
    bytes[8] = static_cast<std::uint8_t>(signAndExponent & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bytes;
}

namespace {

// A normalised 128-bit significand (top bit set) rounded to 64 bits, ties to even.
void RoundToSignificand(Wide value, std::uint64_t& significand, int& exponent) {
    significand = value.hi;
    const std::uint64_t half = std::uint64_t{1} << 63;
    if (value.lo > half || (value.lo == half && (significand & 1) != 0)) {
        ++significand;
        // A significand of all ones wraps to 0 when rounded up; the true result is 2^64, which is
        // 2^63 with the exponent one higher.
        if (significand == 0) {
            significand = half;
            ++exponent;
        }
    }
}

}  // namespace

Extended operator*(const Extended& a, const Extended& b) {
    Extended result;
    result.negative_ = a.negative_ != b.negative_;  // a zero keeps its sign, as on the x87
    if (a.significand_ == 0 || b.significand_ == 0)
        return result;
    Wide product = Multiply(a.significand_, b.significand_);
    // Two normalised significands give a product from 2^126 to below 2^128, so at most one left
    // shift normalises it. For 1 * 1 the product is 2^126: the exponent starts at 1, and the shift
    // brings it back to 0.
    int exponent = a.exponent_ + b.exponent_ + 1;
    if ((product.hi >> 63) == 0) {
        product = ShiftLeftOne(product);
        --exponent;
    }
    RoundToSignificand(product, result.significand_, exponent);
    result.exponent_ = exponent;
    result.negative_ = a.negative_ != b.negative_;
    return result;
}

Extended operator+(const Extended& a, const Extended& b) {
    if (a.significand_ == 0 && b.significand_ == 0) {
        Extended zero;
        zero.negative_ = a.negative_ && b.negative_;
        return zero;
    }
    if (a.significand_ == 0)
        return b;
    if (b.significand_ == 0)
        return a;
    // Ordered by magnitude, so the subtraction below never goes under zero and the result can take
    // the sign of the larger. Comparing exponents first works because both significands are
    // normalised.
    const bool aLarger = a.exponent_ > b.exponent_ ||
                         (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
    const Extended& large = aLarger ? a : b;
    const Extended& small = aLarger ? b : a;
    const int distance = large.exponent_ - small.exponent_;
    if (distance >= 66)
        return large;  // less than a quarter of the last place: no effect

    // The empty low half holds the bits of the smaller number that fall below the last place. Only
    // at distance 65 is a bit shifted out of it, and the sticky bit stands in for that one.
    const Wide big{large.significand_, 0};
    const Wide little = ShiftRightSticky(Wide{small.significand_, 0}, distance);
    int exponent = large.exponent_;
    Wide sum;
    Extended result;
    if (large.negative_ == small.negative_) {
        sum.lo = big.lo + little.lo;
        const std::uint64_t carry = sum.lo < big.lo ? 1 : 0;
        sum.hi = big.hi + little.hi + carry;
        const bool overflow = sum.hi < big.hi || (carry != 0 && sum.hi == big.hi);
        if (overflow) {
            // The carry out of the top is lost in 64 bits, so it is put back as the top bit after
            // the shift. For 1 + 1 the high half wraps to 0, becomes 2^63 again and the exponent
            // rises to 1, which is 2.
            sum = ShiftRightSticky(sum, 1);
            sum.hi |= std::uint64_t{1} << 63;
            ++exponent;
        }
    } else {
        sum.lo = big.lo - little.lo;
        const std::uint64_t borrow = big.lo < little.lo ? 1 : 0;
        sum.hi = big.hi - little.hi - borrow;
        // An exact cancellation has to leave here: the loop below waits for a top bit that a zero
        // sum never gets.
        if (sum.hi == 0 && sum.lo == 0)
            return result;
        // Subtraction can clear leading bits. 1 - 0.5 leaves 2^62 in the high half, so one shift
        // gives exponent -1, which is 0.5.
        while ((sum.hi >> 63) == 0) {
            sum = ShiftLeftOne(sum);
            --exponent;
        }
    }
    RoundToSignificand(sum, result.significand_, exponent);
    result.exponent_ = exponent;
    result.negative_ = large.negative_;
    return result;
}

Extended operator-(const Extended& a, const Extended& b) {
    Extended negated = b;
    negated.negative_ = !b.negative_;
    return a + negated;
}

bool operator==(const Extended& a, const Extended& b) {
    // Zeros are equal whatever their signs, and their exponents are not looked at.
    if (a.significand_ == 0 || b.significand_ == 0)
        return a.significand_ == b.significand_;
    return a.negative_ == b.negative_ && a.significand_ == b.significand_ &&
           a.exponent_ == b.exponent_;
}

double Extended::ToDouble() const {
    // The cast rounds the 64-bit significand to the 53 bits of a double, so this can lose
    // precision that FromDouble never does.
    const double magnitude = std::ldexp(static_cast<double>(significand_), exponent_ - 63);
    return negative_ ? -magnitude : magnitude;
}

std::int64_t Round(const Extended& value) {
    // An exponent below -1 means a magnitude under 0.5. From 0.5 up to 1 the exponent is -1 and
    // the rounding below decides.
    if (value.significand_ == 0 || value.exponent_ < -1)
        return 0;
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    // From 2^63 on, the result is held at the limit of the type.
    if (value.exponent_ >= 63)
        return value.negative_ ? smallest : largest;
    const int shift = 63 - value.exponent_;  // 1 .. 64
    const std::uint64_t significand = value.significand_;
    // At shift 64 the whole significand is fraction; shifting a 64-bit value by 64 would be
    // undefined, so that case is written out.
    std::uint64_t whole = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t fraction =
            shift == 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Ties go to the even neighbour: 2.5 has whole 2 and a fraction equal to half and stays 2, 3.5
    // becomes 4, and 0.5 becomes 0.
    if (fraction > half || (fraction == half && (whole & 1) != 0))
        ++whole;
    // Rounding up can still reach 2^63 from an exponent of 62, one more than the type holds.
    if (whole > static_cast<std::uint64_t>(largest))
        return value.negative_ ? smallest : largest;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return value.negative_ ? -magnitude : magnitude;
}

std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
