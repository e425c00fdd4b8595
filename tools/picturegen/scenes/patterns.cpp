// Patterns: concentric rings (i), a tiled mosaic (j), rose marble (l),
// stained glass (m), a spiral (n) and rainbow ribbons (o).
#include <vector>

#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

// Each maker here returns a lambda that works out one point's colour from its coordinates alone,
// so points can be asked for in any order. The usual path is to turn the point into a cell or band
// index plus a position inside it, pick a base colour by the index, shade by the position, then
// lay a wide light over everything. Only the stained glass prepares data first, and its lambda
// carries a copy. The rings use the distance from an off-centre point as their single coordinate.
Scene MakeRings() {
    return [](double x, double y) {
        const double centreX = 370;
        const double centreY = 350;
        const double width = 36;
        const double r = Distance(x, y, centreX, centreY);
        static const Colour palette[] = {Rgb(196, 34, 66),  Rgb(246, 116, 96), Rgb(250, 198, 174),
                                         Rgb(226, 70, 122), Rgb(150, 32, 78),  Rgb(250, 158, 110),
                                         Rgb(236, 96, 150)};
        // The whole part of r / 36 picks the ring and the fraction says how far across it the
        // point lies. At r = 100 the quotient is 2.78, so this is ring 2, the pale peach, in the
        // shaded outer part. A distance is never negative, so the plain remainder below stays
        // within the palette.
        const auto ring = static_cast<int>(Floor(r / width));
        const double f = Fraction(r / width);
        Colour c = palette[ring % 7];
        // Bevelled edges: light inside, shadow outside.
        c = Shade(c, 0.2 * (1 - Smoothstep(0, 0.25, f)));
        c = Shade(c, -0.16 * Smoothstep(0.72, 1, f));
        c = Mix(c, Rgb(255, 240, 220), 0.6 * Bell(r, 30));
        // A warm light from the upper left, a cooler one towards the lower right.
        c = c * Mix(Rgb(255, 240, 220), Rgb(230, 220, 255), Clamp((x + y) / 1792, 0, 1));
        return c;
    };
}

Scene MakeMosaic() {
    return [](double x, double y) {
        const double tile = 64;
        const double grout = 3;
        // Tiles are 64 units square, so the 1024 by 768 scene holds exactly 16 columns and 12 rows
        // with no cut tiles at the edges.
        const auto column = static_cast<std::int32_t>(Floor(x / tile));
        const auto row = static_cast<std::int32_t>(Floor(y / tile));
        const double tx = x - column * tile;
        const double ty = y - row * tile;
        // The glaze colour drifts across the wall from corner to corner.
        const double u = x / SceneWidth;
        const double v = y / SceneHeight;
        const Colour glaze = Mix(Mix(Rgb(110, 170, 226), Rgb(96, 196, 176), u),
                                 Mix(Rgb(170, 140, 222), Rgb(238, 196, 104), u), v);
        Colour c;
        // The parity of column plus row makes a chequerboard: even tiles are white with a diamond,
        // odd ones are glazed with a square outline.
        if (((column + row) & 1) == 0) {
            c = Rgb(240, 238, 230);
            // Adding the two offsets from the middle gives diamond-shaped contours; taking the
            // larger one, as the other branch does, gives square contours. The outline there
            // follows the contour at 20, so it is a square about 40 across.
            const double diamond = Absolute(tx - tile / 2) + Absolute(ty - tile / 2);
            c = Mix(c, glaze, Coverage(diamond - 15));
            c = Mix(c, Shade(glaze, -0.25), Coverage(Absolute(diamond - 15) - 1) * 0.6);
        } else {
            c = glaze;
            const double inner = Maximum(Absolute(tx - tile / 2), Absolute(ty - tile / 2));
            c = Mix(c, Rgb(250, 248, 240), 0.7 * Coverage(Absolute(inner - 20) - 1.2));
        }
        // The hash takes only the tile's indices, so the slight change of tone is the same over a
        // whole tile and stays the same on every run.
        c = Shade(c, 0.04 * (HashUnit(column, row, 131) - 0.5));
        // Each tile is raised: light on its top and left edges, shadow on the others.
        const double edge = Minimum(Minimum(tx, ty), Minimum(tile - tx, tile - ty));
        // The test ends at 9, where the ramp from 3 to 9 has also reached zero, so the highlight
        // leaves no visible step.
        if (tx < 6 + grout || ty < 6 + grout) {
            c = Shade(c, 0.18 * (1 - Smoothstep(grout, grout + 6, Minimum(tx, ty))));
        }
        if (tile - tx < 6 || tile - ty < 6) {
            c = Shade(c, -0.16 * (1 - Smoothstep(0, 6, Minimum(tile - tx, tile - ty))));
        }
        // Grout comes last because it must cover the glaze and both bevels. Each tile gives up 3
        // units on every side, which makes joints 6 wide between neighbours.
        if (edge < grout) {
            c = Rgb(150, 156, 166);
        }
        return c;
    };
}

Scene MakeMarble() {
    return [](double x, double y) {
        const double u = x / SceneWidth;
        const double v = y / SceneHeight;
        Colour c = Mix(Mix(Rgb(236, 200, 188), Rgb(242, 216, 150), u),
                       Mix(Rgb(214, 156, 170), Rgb(196, 140, 138), u), v);
        const double clouding = FractalNoise(x * 0.003, y * 0.003, 5, 141);
        c = Shade(c, 0.22 * (clouding - 0.5));
        const double turbulence = FractalNoise(x * 0.004, y * 0.004, 6, 142);
        // A narrow bell around zero keeps only the places where the sine crosses zero, which draws
        // thin lines. Without the turbulence they would be straight and about 330 units apart;
        // adding up to several radians of noise bends them into veins.
        const double vein = Bell(Sine((x * 0.7 + y * 0.5) * 0.011 + turbulence * 10), 0.07);
        const Colour veinColour =
                Mix(Rgb(128, 96, 104), Rgb(186, 140, 86), FractalNoise(x * 0.01, y * 0.01, 2, 143));
        c = Mix(c, veinColour,
                0.75 * vein * (0.5 + 0.5 * FractalNoise(x * 0.02, y * 0.02, 3, 144)));
        // The pale second set leans the other way and lies about half as far apart. Its own noise
        // seed keeps its bends from following the main veins.
        const double fine = Bell(
                Sine((x * 0.3 - y * 0.9) * 0.02 + FractalNoise(x * 0.008, y * 0.008, 5, 145) * 14),
                0.03);
        c = Mix(c, Rgb(250, 240, 232), 0.5 * fine);
        return c;
    };
}

Scene MakeStainedGlass() {
    // Cell centres on a jittered grid, with colours drawn from cool jewels
    // and the odd warm piece.
    constexpr int columns = 11;
    constexpr int rows = 8;
    struct Cell {
        double X;
        double Y;
        Colour Glass;
    };
    // The fixed seed gives the same window every time. Each cell draws x, y and then its colour,
    // row by row, so an added or moved draw changes all the cells after it.
    Generator random(151);
    static const Colour jewels[] = {Rgb(40, 84, 196),  Rgb(64, 120, 224), Rgb(36, 150, 110),
                                    Rgb(40, 156, 170), Rgb(112, 70, 186), Rgb(84, 60, 160),
                                    Rgb(232, 182, 56), Rgb(196, 44, 64)};
    static const int weights[] = {4, 3, 3, 3, 3, 2, 1, 1};
    std::vector<Cell> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Keeping centres between 0.2 and 0.8 of their grid cell stops two of them from nearly
            // meeting, and it also bounds the neighbour search below.
            const double cx = (column + random.Between(0.2, 0.8)) * SceneWidth / columns;
            const double cy = (row + random.Between(0.2, 0.8)) * SceneHeight / rows;
            int pick = random.Below(20);
            int index = 0;
            // This is a weighted choice: the weights add up to 20, the number given to Below, and
            // must go on doing so or the index could run off the table. A pick of 9 loses 4, then
            // 3, leaving 2, which is under the third weight, so the green at index 2 is taken.
            while (pick >= weights[index]) {
                pick -= weights[index];
                ++index;
            }
            cells.push_back({cx, cy, jewels[index]});
        }
    }
    // The cells are captured by value because the local vector is gone once the maker returns. The
    // two grid sizes are compile-time constants and need no capture.
    return [cells](double x, double y) {
        const double cellWidth = static_cast<double>(SceneWidth) / columns;
        const double cellHeight = static_cast<double>(SceneHeight) / rows;
        const auto column = static_cast<int>(Floor(x / cellWidth));
        const auto row = static_cast<int>(Floor(y / cellHeight));
        double nearest = 1e9;
        double second = 1e9;
        const Cell* owner = nullptr;
        // Two cells each way are enough. A centre three cells off is at least 2.2 cells, about 205
        // units, away, while the point's own centre and one adjoining centre are both within about
        // 185.
        for (int r = row - 2; r <= row + 2; ++r) {
            for (int c = column - 2; c <= column + 2; ++c) {
                if (r < 0 || r >= rows || c < 0 || c >= columns) {
                    continue;
                }
                // The index relies on the cells having been stored row by row.
                const Cell& cell = cells[static_cast<std::size_t>(r * columns + c)];
                const double d = Distance(x, y, cell.X, cell.Y);
                if (d < nearest) {
                    // The old nearest must move down to second before it is overwritten, or the
                    // distance to the bisector would be lost.
                    second = nearest;
                    nearest = d;
                    owner = &cell;
                } else if (d < second) {
                    second = d;
                }
            }
        }
        Colour glass = owner->Glass;
        // Brighter towards each pane's middle, mottled, and lit from the upper left.
        glass = Shade(glass, 0.22 * (1 - Clamp(nearest / 70, 0, 1)) - 0.1);
        glass = Shade(glass, 0.12 * (FractalNoise(x * 0.02, y * 0.02, 3, 152) - 0.5));
        glass = glass * Mix(Rgb(255, 255, 255), Rgb(200, 196, 214), Clamp((x + y) / 1792, 0, 1));
        glass = Mix(glass, Rgb(255, 252, 236), 0.3 * Bell(Distance(x, y, 120, 90), 200));
        // The lead between panes sits on the bisector: half the gap to the second centre.
        const double lead = (second - nearest) / 2;
        const double frame = Minimum(Minimum(x, y), Minimum(SceneWidth - x, SceneHeight - y));
        // Taking the smaller value joins two shapes, the lead lines and an 8-unit frame round the
        // picture. The lead is 6 wide on the line between two centres and wider away from it.
        const double toLead = Minimum(lead - 3, frame - 8);
        const Colour leadColour = Rgb(66, 62, 72);
        return Mix(glass, leadColour, Coverage(toLead));
    };
}

Scene MakeSpiral() {
    return [](double x, double y) {
        const double dx = x - 540;
        const double dy = y - 390;
        const double r = SquareRoot(dx * dx + dy * dy);
        const double theta = ArcTangent2(dy, dx);
        // The factor 3 gives three arms and must stay a whole number: the angle jumps by a full
        // turn on the left of the centre, and only whole multiples of that leave the sine without
        // a seam. Along a ray the arms repeat about every 196 units.
        const double phase = 3 * theta + r * 0.032;
        static const Colour arms[] = {Rgb(96, 30, 150), Rgb(214, 46, 166), Rgb(250, 150, 212)};
        const double s = 0.5 + 0.5 * Sine(phase);
        Colour c = Gradient(arms, 3, s * s * (3 - 2 * s));
        c = Shade(c, 0.18 * Smoothstep(0.9, 1, Sine(phase * 2 + 1)));
        // The glow covers the middle, where the arms crowd together.
        c = Mix(c, Rgb(255, 232, 246), 0.8 * Bell(r, 36));
        c = c * Mix(Rgb(220, 226, 255), Rgb(255, 226, 210), Clamp((x + 0.3 * y) / 1254, 0, 1));
        return c;
    };
}

Scene MakeRainbow() {
    return [](double x, double y) {
        // The weights 0.8 and 0.6 form a unit vector, so before the waves are added w is a plain
        // distance along the diagonal.
        const double w = x * 0.8 + y * 0.6 + 40 * Sine(x * 0.006) + 26 * Sine(y * 0.01 + 1);
        const double bandWidth = 52;
        static const Colour bands[] = {Rgb(230, 64, 62), Rgb(246, 142, 52), Rgb(246, 214, 64),
                                       Rgb(92, 190, 92), Rgb(62, 144, 222), Rgb(86, 84, 192),
                                       Rgb(164, 92, 204)};
        const double position = w / bandWidth;
        const auto index = static_cast<std::int32_t>(Floor(position));
        const double f = Fraction(position);
        // In C++ the remainder of a negative number is not positive, so 7 is added and the
        // remainder taken again: index -1 gives -1, then 6, the last band.
        const int band = ((index % 7) + 7) % 7;
        Colour c = bands[band];
        c = Shade(c, 0.14 * (1 - Smoothstep(0, 0.35, f)) - 0.08 * Smoothstep(0.6, 1, f));
        // Thin white seams between the ribbons.
        const double seam = Minimum(f, 1 - f) * bandWidth;
        // The fraction is scaled back to the units of w, so the seam reaches 1.5 to each side of a
        // boundary.
        c = Mix(c, Rgb(252, 250, 244), Coverage(seam - 1.5));
        return c;
    };
}

}  // namespace picturegen
