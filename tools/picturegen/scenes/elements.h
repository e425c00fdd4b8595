// Pieces that several scenes share: stars, pines, distances and edges.
#pragma once

#include <cstdint>
#include <functional>

namespace picturegen {

// How much of a pixel-sized sample lies inside a shape, from the signed
// distance to its edge (negative inside): a one-pixel ramp.
double Coverage(double signedDistance);
// Signed distance to a rectangle with rounded corners (negative inside).
double RoundedBox(double x, double y, double left, double top, double right, double bottom,
                  double radius);
double Distance(double x0, double y0, double x1, double y1);
// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by);

// Brightness in [0, 1] of a field of stars, at most one per square cell,
// present in a cell with the given chance.
double Stars(double x, double y, double cell, double chance, double maxRadius, std::uint32_t seed);

// Whether (x, y) lies in a pine of three tiers on a trunk, standing at
// (centreX, baseY) with the given height.
bool InPine(double x, double y, double centreX, double baseY, double height);

// Whether (x, y) lies in a row of pines standing on ground(x), spaced about
// `spacing` apart, about `height` tall.
bool InPineRow(double x, double y, const std::function<double(double)>& ground, double spacing,
               double height, std::uint32_t seed);

}  // namespace picturegen
