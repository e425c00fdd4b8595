#include "maths.h"

#include <cmath>

namespace picturegen {

double Sine(double x) {
    double r = x - Floor(x / (2 * Pi) + 0.5) * (2 * Pi);
    if (r > Pi / 2) {
        r = Pi - r;
    } else if (r < -Pi / 2) {
        r = -Pi - r;
    }
    // Taylor series to the 13th power: error below 1e-9 on [-Pi/2, Pi/2].
    const double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 +
                                      r2 * (1.0 / 362880 +
                                            r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0)))))));
}

double Cosine(double x) {
    return Sine(x + Pi / 2);
}

double ArcTangent2(double y, double x) {
    const double ax = Absolute(x);
    const double ay = Absolute(y);
    if (ax == 0 && ay == 0) {
        return 0;
    }
    const double a = Minimum(ax, ay) / Maximum(ax, ay);
    const double s = a * a;
    double angle =
            a * (0.99997726 +
                 s * (-0.33262347 +
                      s * (0.19354346 + s * (-0.11643287 + s * (0.05265332 + s * -0.01172120)))));
    if (ay > ax) {
        angle = Pi / 2 - angle;
    }
    if (x < 0) {
        angle = Pi - angle;
    }
    return y < 0 ? -angle : angle;
}

double SquareRoot(double x) {
    return x <= 0 ? 0 : std::sqrt(x);
}
double Floor(double x) {
    return std::floor(x);
}
double Fraction(double x) {
    return x - std::floor(x);
}
double Absolute(double x) {
    return x < 0 ? -x : x;
}
double Clamp(double x, double low, double high) {
    return x < low ? low : (x > high ? high : x);
}
double Minimum(double a, double b) {
    return a < b ? a : b;
}
double Maximum(double a, double b) {
    return a > b ? a : b;
}

double Smoothstep(double edge0, double edge1, double x) {
    const double t = Clamp((x - edge0) / (edge1 - edge0), 0, 1);
    return t * t * (3 - 2 * t);
}

double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

double Bell(double x, double width) {
    const double q = x / width;
    return 1 / (1 + q * q);
}

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return Hash(static_cast<std::uint32_t>(x) * 0x8da6b343U ^
                Hash(static_cast<std::uint32_t>(y) * 0xd8163841U ^ Hash(seed)));
}

double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<double>(Hash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    const double fx = Floor(x);
    const double fy = Floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = Smoothstep(0, 1, x - fx);
    const double ty = Smoothstep(0, 1, y - fy);
    const double top = Mix(HashUnit(ix, iy, seed), HashUnit(ix + 1, iy, seed), tx);
    const double bottom = Mix(HashUnit(ix, iy + 1, seed), HashUnit(ix + 1, iy + 1, seed), tx);
    return Mix(top, bottom, ty);
}

double FractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 1013U);
        total += weight;
        weight *= 0.5;
        // Rotate a little between octaves so the lattice does not show.
        const double nx = x * 1.6 - y * 1.2 + 17.3;
        y = x * 1.2 + y * 1.6 + 5.1;
        x = nx;
    }
    return sum / total;
}

Generator::Generator(std::uint64_t seed)
    : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    Next();
}

std::uint32_t Generator::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
}

double Generator::Unit() {
    return static_cast<double>(Next() >> 8) * (1.0 / 16777216.0);
}

double Generator::Between(double low, double high) {
    return low + (high - low) * Unit();
}

int Generator::Below(int count) {
    return static_cast<int>(Unit() * count);
}

}  // namespace picturegen
