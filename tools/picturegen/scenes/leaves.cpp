// Autumn leaves (q): maple and lance-shaped leaves heaped on brown earth,
// each casting a soft shadow.
#include <vector>

#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

namespace {

struct Leaf {
    double X;
    double Y;
    double Size;
    double Cos;  // of the angle the leaf points at
    double Sin;
    bool Maple;
    Colour Tint;
};

// Whether the point lies on the leaf; `vein` tells how close it is to a vein
// (1 on it) so the veins can be drawn darker.
bool OnLeaf(const Leaf& leaf, double x, double y, double* vein) {
    const double dx = x - leaf.X;
    const double dy = y - leaf.Y;
    const double reach = leaf.Size * 1.35;
    if (dx * dx + dy * dy > reach * reach) {
        return false;
    }
    const double along = dx * leaf.Cos + dy * leaf.Sin;
    const double across = -dx * leaf.Sin + dy * leaf.Cos;
    const double stem = (along < 0 && along > -leaf.Size * 1.2 && Absolute(across) < 1.6) ? 1 : 0;
    if (leaf.Maple) {
        const double r = SquareRoot(dx * dx + dy * dy);
        const double theta = ArcTangent2(across, along);
        // Five lobes, broad but pointed, with a few teeth along each.
        const double lobe =
                0.5 * Absolute(Cosine(2.5 * theta)) + 0.5 * (1 - Absolute(Sine(2.5 * theta)));
        const double lobes = (0.4 + 0.6 * lobe) * (1 - 0.07 * Absolute(Sine(12.5 * theta)));
        const double outline = leaf.Size * lobes * (0.82 + 0.18 * Cosine(theta));
        // Veins run out along each lobe's axis.
        const double lobeAngle = Fraction(theta / (2 * Pi / 5) + 0.5) - 0.5;
        *vein = Maximum(stem, (1 - Smoothstep(0.6, 1.6, Absolute(lobeAngle) * r * 1.26)) *
                                      (r < outline * 0.9 ? 1 : 0));
        return r < outline || stem > 0;
    }
    const double length = leaf.Size * 1.3;
    const double u = along / length;
    const double half = leaf.Size * 0.42 * (1 - u * u);
    *vein = Maximum(stem, 1 - Smoothstep(0.6, 1.5, Absolute(across)));
    *vein = Maximum(
            *vein,
            (1 - Smoothstep(0.5, 1.3,
                            Absolute(Fraction((along - Absolute(across) * 0.8) / 14) - 0.5) * 14)) *
                    0.7);
    return (Absolute(u) < 1 && Absolute(across) < half) || stem > 0;
}

}  // namespace

Scene MakeAutumn() {
    static const Colour tints[] = {Rgb(204, 52, 34), Rgb(232, 112, 32), Rgb(240, 184, 52),
                                   Rgb(170, 84, 40), Rgb(222, 80, 30),  Rgb(196, 150, 54)};
    Generator random(161);
    std::vector<Leaf> leaves;
    for (int i = 0; i < 170; ++i) {
        const bool maple = random.Unit() < 0.6;
        const double x = random.Between(-40, SceneWidth + 40);
        const double y = random.Between(-40, SceneHeight + 40);
        const double size = random.Between(32, 68);
        const double angle = random.Between(0, 2 * Pi);
        // Yellow leaves gather towards the upper right, red ones towards the lower left.
        const double upperRight = Clamp((x / SceneWidth - y / SceneHeight + 1) / 2, 0, 1);
        const int pick = random.Below(6);
        int tint = pick;
        if (random.Unit() < 0.6) {
            static const int yellows[] = {2, 5, 1};
            static const int reds[] = {0, 4, 3};
            tint = random.Unit() < upperRight ? yellows[pick % 3] : reds[pick % 3];
        }
        leaves.push_back({x, y, size, Cosine(angle), Sine(angle), maple, tints[tint]});
    }
    // Bins of 64 pixels list the leaves that may cover them, later leaves on top.
    constexpr double bin = 64;
    constexpr int binColumns = SceneWidth / 64 + 1;
    constexpr int binRows = SceneHeight / 64 + 1;
    std::vector<std::vector<int>> bins(static_cast<std::size_t>(binColumns * binRows));
    for (int i = 0; i < static_cast<int>(leaves.size()); ++i) {
        const Leaf& leaf = leaves[static_cast<std::size_t>(i)];
        const double reach = leaf.Size * 1.35 + 12;
        for (int row = 0; row < binRows; ++row) {
            for (int column = 0; column < binColumns; ++column) {
                if ((column + 1) * bin >= leaf.X - reach && column * bin <= leaf.X + reach &&
                    (row + 1) * bin >= leaf.Y - reach && row * bin <= leaf.Y + reach) {
                    bins[static_cast<std::size_t>(row * binColumns + column)].push_back(i);
                }
            }
        }
    }
    // The index of the topmost leaf at the point, or -1.
    const auto topLeaf = [leaves, bins](double x, double y, double* vein) {
        const auto column = static_cast<int>(Clamp(Floor(x / bin), 0, binColumns - 1));
        const auto row = static_cast<int>(Clamp(Floor(y / bin), 0, binRows - 1));
        const auto& candidates = bins[static_cast<std::size_t>(row * binColumns + column)];
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            if (OnLeaf(leaves[static_cast<std::size_t>(*it)], x, y, vein)) {
                return *it;
            }
        }
        return -1;
    };
    return [leaves, topLeaf](double x, double y) {
        // Earth: olive brown to the left, red brown to the right.
        const Colour earth = Mix(Rgb(132, 104, 62), Rgb(140, 80, 58), x / SceneWidth);
        Colour c = Mix(earth, Shade(earth, -0.22), FractalNoise(x * 0.01, y * 0.01, 5, 162));
        c = Shade(c, 0.1 * (ValueNoise(x * 0.3, y * 0.3, 163) - 0.5));
        double vein = 0;
        const int top = topLeaf(x, y, &vein);
        if (top >= 0) {
            const Leaf& leaf = leaves[static_cast<std::size_t>(top)];
            c = Shade(leaf.Tint, 0.1 * (FractalNoise(x * 0.03, y * 0.03, 3, 164) - 0.5));
            c = Shade(c, 0.12 * Clamp(((leaf.X - x) + (leaf.Y - y)) / (2 * leaf.Size), -1, 1));
            c = Shade(c, -0.25 * vein);
        }
        // A leaf up and to the left of this point, and above it, casts a shadow here.
        double shadowVein = 0;
        const int shadow = topLeaf(x - 7, y - 7, &shadowVein);
        if (shadow > top) {
            c = c * 0.72;
        }
        // Sunlight from the upper left.
        c = c * Mix(Rgb(255, 250, 236), Rgb(206, 200, 214), Clamp((x + y) / 1792, 0, 1));
        return c;
    };
}

}  // namespace picturegen
