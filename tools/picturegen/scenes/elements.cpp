/*
 * Computes shapes point by point: each function takes a sample position and answers with a
 * distance, a brightness or a yes or no. Distances feed Coverage for soft edges, while the pine
 * tests give hard ones. Random placement comes from hashing cell numbers, so nothing is stored and
 * samples may be taken in any order.
 */
#include "elements.h"

#include "../maths.h"

namespace picturegen {

double Coverage(double signedDistance) {
    return Clamp(0.5 - signedDistance, 0, 1);
}

double RoundedBox(double x, double y, double left, double top, double right, double bottom,
                  double radius) {
    // Measures from the box shrunk by the radius on each side. For a box from 0 to 100 with radius
    // 10, the corner (0, 0) gives 14.1 - 10 = 4.1, outside; the centre gives -40 - 10 = -50.
    const double qx = Maximum(Maximum(left + radius - x, x - (right - radius)), 0);
    const double qy = Maximum(Maximum(top + radius - y, y - (bottom - radius)), 0);
    const double inside = Minimum(Maximum(Maximum(left + radius - x, x - (right - radius)),
                                          Maximum(top + radius - y, y - (bottom - radius))),
                                  0);
    return SquareRoot(qx * qx + qy * qy) + inside - radius;
}

double Distance(double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return SquareRoot(dx * dx + dy * dy);
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double abx = bx - ax;
    const double aby = by - ay;
    const double length2 = abx * abx + aby * aby;
    // A segment of no length would divide by zero, so it is treated as the point a.
    const double t = length2 == 0 ? 0 : Clamp(((x - ax) * abx + (y - ay) * aby) / length2, 0, 1);
    return Distance(x, y, ax + abx * t, ay + aby * t);
}

double Stars(double x, double y, double cell, double chance, double maxRadius, std::uint32_t seed) {
    const auto cx = static_cast<std::int32_t>(Floor(x / cell));
    const auto cy = static_cast<std::int32_t>(Floor(y / cell));
    if (HashUnit(cx, cy, seed) >= chance) {
        return 0;
    }
    // Keep each star inside its own cell so that one cell is enough to look at.
    const double sx = (cx + 0.25 + 0.5 * HashUnit(cx, cy, seed + 1)) * cell;
    const double sy = (cy + 0.25 + 0.5 * HashUnit(cx, cy, seed + 2)) * cell;
    // Squared below, which makes small stars more common. This draw uses seed + 3, so fields with
    // seeds less than four apart share hashes.
    const double size = HashUnit(cx, cy, seed + 3);
    const double radius = 0.6 + maxRadius * size * size;
    const double d = Distance(x, y, sx, sy);
    const double core = Clamp(1 - d / radius, 0, 1);
    const double halo = 0.25 * size * Bell(d, radius * 1.5) * (d < radius * 4 ? 1 : 0);
    return Clamp(core * (0.5 + 0.5 * size) + halo, 0, 1);
}

bool InPine(double x, double y, double centreX, double baseY, double height) {
    const double dx = Absolute(x - centreX);
    const double t = (y - (baseY - height)) / height;
    if (t < 0 || t > 1) {
        return false;
    }
    if (t > 0.86) {
        return dx < height * 0.035;
    }
    // Tiers start at 0, 0.24 and 0.48 of the height and overlap; the trunk test above cuts off the
    // lowest at 0.86.
    for (int tier = 0; tier < 3; ++tier) {
        const double top = tier * 0.24;
        const double depth = t - top;
        if (depth >= 0 && depth <= 0.42 && dx < depth / 0.42 * height * (0.15 + 0.07 * tier)) {
            return true;
        }
    }
    return false;
}

bool InPineRow(double x, double y, const std::function<double(double)>& ground, double spacing,
               double height, std::uint32_t seed) {
    const auto cell = static_cast<std::int32_t>(Floor(x / spacing));
    // Trees beyond these five cells stand at least 2.2 spacings away, so branches may spread that
    // far without being cut off.
    for (std::int32_t c = cell - 2; c <= cell + 2; ++c) {
        const double centreX = (c + 0.2 + 0.6 * HashUnit(c, 0, seed)) * spacing;
        const double treeHeight = height * (0.7 + 0.6 * HashUnit(c, 1, seed));
        if (InPine(x, y, centreX, ground(centreX), treeHeight)) {
            return true;
        }
    }
    return false;
}

}  // namespace picturegen
