// Extended-precision arithmetic: the constants' stored forms, products and
// sums rounded to nearest-even, Round's ties, and agreement with the x87 unit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>

#include "platform/extended.h"

namespace {

using Bytes = std::array<std::uint8_t, 10>;

// The ten bytes run lowest first: a 64-bit significand with its leading 1 stored, then 16 bits of
// sign and exponent biased by 0x3FFF. Here 0x3FF8 means 2^-7 and the significand is about 1.28, so
// the value is 1.28 / 128 = 0.01, cut slightly low.
const Bytes kOneHundredth{0x0a, 0xd7, 0xa3, 0x70, 0x3d, 0x0a, 0xd7, 0xa3, 0xf8, 0x3f};
// Ends in 0xAB because the repeating 0xAA pattern is rounded up, so the stored value lies just
// above 1/768.
const Bytes kOneOver768{0xab, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xf5, 0x3f};
const Bytes kFourTenths{0xcd, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xfd, 0x3f};
const Bytes kOneTwelfth{0xab, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xfb, 0x3f};

TEST(Extended, StoredFormsRoundTrip) {
    for (const Bytes& bytes : {kOneHundredth, kOneOver768, kFourTenths, kOneTwelfth}) {
        EXPECT_EQ(Extended::FromBytes(bytes).Bytes(), bytes);
    }
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Extended(1).Bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}));
    // The sign is the top bit of the last byte: 0xC000 is that bit plus exponent 0x4000, which is
    // 2^1.
    EXPECT_EQ(Extended(-2).Bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xc0}));
    EXPECT_EQ(Extended::FromDouble(0.25).Bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xfd, 0x3f}));
    EXPECT_NEAR(Extended::FromBytes(kOneOver768).ToDouble(), 1.0 / 768, 1e-18);
}

TEST(Extended, ProductOfConstantsLandsWhereTheLayoutNeedsIt) {
    // 800 * c768 is a hair above 25/24, so 492 * that rounds 512.5 up to 513.
    const Extended heightFactor = Extended(800) * Extended::FromBytes(kOneOver768);
    // An exact 512.5 would go to the even 512, so 513 shows that the small excess survives both
    // roundings.
    EXPECT_EQ(Round(heightFactor * Extended(492)), 513);
    // 55 * c100 lies below 0.55; 1024 times it is just below 563.2 and rounds to 563.
    EXPECT_EQ(Round(Extended(1024) * (Extended(55) * Extended::FromBytes(kOneHundredth))), 563);
    // 1350 * c12 = 112.5 and a hair: yet the product rounds to 112.5 exactly in 64 bits.
    EXPECT_EQ(Round(Extended(1350) * Extended::FromBytes(kOneTwelfth)), 112);
    // This product also rounds to an exact tie, 113.5, whose even neighbour lies above; with the
    // line before it, ties are seen going both down and up.
    EXPECT_EQ(Round(Extended(1362) * Extended::FromBytes(kOneTwelfth)), 114);
}

struct RoundCase {
    double value;
    std::int64_t rounded;
};

TEST(Extended, RoundGoesHalfToEven) {
    // Doubles have 53 significant bits, so each value enters the 64-bit form exactly and Round is
    // the only step that rounds. Even 1e15 + 0.5 is an exact double, and its tie goes down to the
    // even 10^15.
    const RoundCase cases[] = {{0.5, 0},           {1.5, 2},
                               {2.5, 2},           {230.5, 230},
                               {341.5, 342},       {-0.5, 0},
                               {-1.5, -2},         {-2.5, -2},
                               {0.49999999999, 0}, {2.5000001, 3},
                               {-7.25, -7},        {1e15 + 0.5, 1000000000000000},
                               {0.0, 0},           {123456789.0, 123456789}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(Extended::FromDouble(c.value)), c.rounded) << c.value;
}

TEST(Extended, RoundSaturatesAndClampToInt32Holds) {
    EXPECT_EQ(Round(Extended::FromDouble(1e30)), INT64_MAX);
    EXPECT_EQ(Round(Extended::FromDouble(-1e30)), INT64_MIN);
    // The shift starts from a 64-bit 1 because shifting a plain int by 40 places is undefined.
    EXPECT_EQ(ClampToInt32(std::int64_t{1} << 40), INT32_MAX);
    EXPECT_EQ(ClampToInt32(-(std::int64_t{1} << 40)), INT32_MIN);
    EXPECT_EQ(ClampToInt32(-5), -5);
}

TEST(Extended, SumsAndDifferencesRoundToNearestEven) {
    // 2^64 + 1 needs 65 bits: it is a tie between 2^64 and 2^64 + 2, and goes to 2^64.
    const Extended twoTo64 = Extended::FromDouble(18446744073709551616.0);
    EXPECT_EQ(twoTo64 + Extended(1), twoTo64);
    // Above 2^64 neighbouring values are 2 apart, so adding 3 is a tie between +2 and +4. The
    // significand of +4 is the even one, so this tie goes up where the one before went down.
    EXPECT_EQ(twoTo64 + Extended(3), twoTo64 + Extended(4));
    EXPECT_EQ(Extended(5) - Extended(5), Extended());
    EXPECT_EQ(Round(Extended::FromDouble(42.5) + Extended(85)), 128);  // a grid cell centre
    EXPECT_EQ(Round(Extended(100) - Extended::FromDouble(0.75)), 99);
}

#if defined(__x86_64__) || defined(__i386__)
static_assert(LDBL_MANT_DIG == 64, "the comparison needs the x87 extended format");

Bytes BytesOf(long double value) {
    // A long double takes more than ten bytes in memory, and the rest is padding with no defined
    // content. Copying only the first ten keeps padding out of the comparison.
    Bytes bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

long double LongDoubleOf(const Bytes& bytes) {
    long double value = 0;
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

// Products and sums of the shapes the show forms, on many random inputs, bit for bit.
TEST(Extended, AgreesWithTheX87UnitBitForBit) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937_64 generator(20261217);
    const Bytes constants[] = {kOneHundredth, kOneOver768, kFourTenths, kOneTwelfth};
    for (int i = 0; i < 200000; ++i) {
        const auto a = static_cast<std::int32_t>(generator());
        // The remainder is 0 to 19999, so b runs from -10000 to 9999.
        const auto b = static_cast<std::int32_t>(generator() % 20000) - 10000;
        const Bytes& constant = constants[generator() % 4];
        const Extended ea(a), eb(b), ec = Extended::FromBytes(constant);
        const long double la = a, lb = b, lc = LongDoubleOf(constant);

        // Each multiplication rounds, so the grouping must match the left-to-right ea * ec * eb
        // below; another order could differ in the last bit.
        const long double product = (la * lc) * lb;
        ASSERT_EQ((ea * ec * eb).Bytes(), BytesOf(product)) << a << " " << b;
        const long double sum = la * lc + lb;
        ASSERT_EQ((ea * ec + eb).Bytes(), BytesOf(sum)) << a << " " << b;
        const long double difference = lb - la * lc;
        ASSERT_EQ((eb - ea * ec).Bytes(), BytesOf(difference)) << a << " " << b;
        const long double nearest = __builtin_nearbyintl(product);  // default mode: half to even
        // Casting a value outside the 64-bit range would be undefined. With these inputs the
        // product stays below about 2^31 * 0.4 * 10000, or 8.6e12.
        if (nearest > -9e18L && nearest < 9e18L) {
            ASSERT_EQ(Round(ea * ec * eb), static_cast<std::int64_t>(nearest)) << a << " " << b;
        }
    }
}
#endif

}  // namespace
