// Extended-precision reals: a 64-bit significand with round-to-nearest-even,
// the arithmetic in which the show's layout and strides are computed. Written
// in integers, so every compiler and CPU gives the same bits; where the CPU
// has an x87 `long double`, the unit tests compare the two.
#pragma once

#include <array>
#include <cstdint>

class Extended {
public:
    /// Zero.
    Extended() = default;
    /// An integer, exactly.
    explicit Extended(std::int64_t value);
    /// A double, exactly (every double fits in 64 significand bits).
    static Extended FromDouble(double value);
    /// The ten bytes of the 80-bit format, little-endian (significand, then sign and exponent).
    static Extended FromBytes(const std::array<std::uint8_t, 10>& bytes);
    /// The ten bytes of the 80-bit format, little-endian.
    std::array<std::uint8_t, 10> Bytes() const;

    /// The product, rounded to 64 significand bits, ties to even.
    friend Extended operator*(const Extended& a, const Extended& b);
    /// The sum, rounded to 64 significand bits, ties to even.
    friend Extended operator+(const Extended& a, const Extended& b);
    /// The difference, rounded to 64 significand bits, ties to even.
    friend Extended operator-(const Extended& a, const Extended& b);
    friend bool operator==(const Extended& a, const Extended& b);
    friend std::int64_t Round(const Extended& value);

    /// The nearest double (for diagnostics only).
    double ToDouble() const;

private:
    bool negative_ = false;
    std::uint64_t significand_ = 0;  // 0 for zero, otherwise its top bit is set
    int exponent_ = 0;               // value = significand * 2^(exponent - 63)
};

/// The nearest integer, halves to the even neighbour; saturates at the int64 range.
std::int64_t Round(const Extended& value);

/// The value clamped into the signed 32-bit range: how a rounded pixel value
/// far outside any screen is stored in a 32-bit coordinate.
std::int32_t ClampToInt32(std::int64_t value);
