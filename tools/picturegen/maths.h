// Arithmetic for the picture generator that gives the same bits on every
// machine: only +, -, *, /, sqrt and floor (all exactly rounded by IEEE 754),
// with our own polynomials in place of the C library's sin, cos and atan2,
// whose last bits differ between library versions.
#pragma once

#include <cstdint>

namespace picturegen {

constexpr double Pi = 3.14159265358979323846;

double Sine(double x);
double Cosine(double x);
// The angle of (x, y) in radians, in [-Pi, Pi]; accurate to about 1e-5.
double ArcTangent2(double y, double x);
double SquareRoot(double x);
double Floor(double x);
double Fraction(double x);
double Absolute(double x);
double Clamp(double x, double low, double high);
double Minimum(double a, double b);
double Maximum(double a, double b);
// 0 below edge0, 1 above edge1, a smooth cubic between.
double Smoothstep(double edge0, double edge1, double x);
double Mix(double a, double b, double t);
// A bell of height 1 at 0 that falls to 1/2 at width: 1 / (1 + (x/width)^2).
double Bell(double x, double width);

// A 32-bit integer hash with good avalanche.
std::uint32_t Hash(std::uint32_t x);
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// A hash mapped to [0, 1).
double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth value noise in [0, 1] on a unit lattice.
double ValueNoise(double x, double y, std::uint32_t seed);
// Value noise summed over octaves of halving size, in [0, 1].
double FractalNoise(double x, double y, int octaves, std::uint32_t seed);

// A fixed-seed generator (PCG-XSH-RR 32) for laying out scenes.
class Generator {
public:
    explicit Generator(std::uint64_t seed);
    std::uint32_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [low, high).
    double Between(double low, double high);
    // Uniform integer in [0, count).
    int Below(int count);

private:
    std::uint64_t state_;
};

}  // namespace picturegen
