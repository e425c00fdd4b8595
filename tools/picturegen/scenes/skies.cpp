// Skies: a moonlit night (b), a city skyline at dusk (g), the northern
// lights (h) and a ringed planet in space (s).
#include <vector>

#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

// The night is painted from back to front for each point: sky, Milky Way, stars, moon, far ridge,
// near hill, pines and cabin. A later layer covers what came before, so the order of the blocks
// decides what hides what. The other scenes here work the same way, and none keeps anything
// between points. The city also builds its houses beforehand and calls its own skyline function a
// second time for the reflection.
Scene MakeNightSky() {
    return [](double x, double y) {
        static const Colour sky[] = {Rgb(24, 32, 80), Rgb(36, 50, 108), Rgb(62, 84, 148)};
        Colour c = Gradient(sky, 3, y / 620);
        c = Mix(c, Rgb(70, 42, 112), 0.4 * (x / SceneWidth) * Clamp(1 - y / 620, 0, 1));
        // The Milky Way, a faint band from the upper right down to the left.
        const double band = Absolute((x - 900) * 0.803 + y * 0.596);
        // The weights 0.803 and 0.596 have unit length, so band is the true distance from a line
        // through (900, 0), and the bell fades the glow evenly to both sides. The noise breaks it
        // into clouds.
        const double milky =
                Bell(band, 95) * (0.4 + 0.6 * FractalNoise(x * 0.006, y * 0.006, 5, 61));
        c = Mix(c, Rgb(126, 130, 186), 0.45 * milky);
        // The finer stars are multiplied by the band's strength, so they show only where the Milky
        // Way does. Taking the larger value avoids adding two stars up where the layers overlap.
        const double stars =
                Maximum(Stars(x, y, 30, 0.55, 1.8, 62), milky * Stars(x, y, 11, 0.5, 0.6, 63));
        c = Mix(c, Rgb(255, 250, 236), stars);

        const double moonX = 250;
        const double moonY = 190;
        const double moonRadius = 58;
        const double moonDistance = Distance(x, y, moonX, moonY);
        // Inside the disc the distance is held at zero, so the halo is even behind the moon and
        // starts to fall off at its rim.
        c = Mix(c, Rgb(150, 164, 210), 0.5 * Bell(Maximum(moonDistance - moonRadius, 0), 70));
        // The extra unit leaves room for the soft rim that Coverage draws below.
        if (moonDistance < moonRadius + 1) {
            Colour moon = Rgb(240, 236, 214);
            // Each row is an offset from the moon's centre followed by a radius.
            static const double craters[][3] = {
                    {-18, -14, 14}, {20, 8, 10}, {-4, 24, 8}, {14, -26, 6}, {-30, 14, 5}};
            for (const auto& crater : craters) {
                const double d = Distance(x, y, moonX + crater[0], moonY + crater[1]);
                moon = Mix(moon, Rgb(206, 202, 186), Coverage(d - crater[2]) * 0.8);
            }
            moon = Mix(moon, Rgb(255, 253, 240), 0.3 * Clamp((moonX - x) / moonRadius, 0, 1));
            c = Mix(c, moon, Coverage(moonDistance - moonRadius));
        }

        const double far = 596 + 24 * Sine(x * 0.005 + 1) + 12 * Sine(x * 0.017 + 0.2);
        if (y > far) {
            c = Rgb(42, 58, 94);
        }
        // The hill is a function and not a single value because the pines and the cabin need its
        // height at places other than the current x.
        const auto near = [](double px) {
            return 668 + 46 * Sine(px * 0.0038 + 2.5) + 10 * Sine(px * 0.013);
        };
        if (y > near(x)) {
            // Moonlight falls on the hill from the left.
            c = Mix(Rgb(64, 84, 116), Rgb(30, 44, 62), Clamp(x / 700, 0, 1));
        }
        // The pines stand on the left part of the hill only; whole trees, none cut off.
        const auto pineGround = [&near](double px) { return px < 580 ? near(px) + 6 : -1e6; };
        // From 580 on the ground is reported far above the picture, so trees placed there cannot
        // be seen. The 6 units added on the left sink the trunks into the hill.
        if (InPineRow(x, y, pineGround, 38, 90, 64)) {
            c = Rgb(26, 40, 54);
        }
        // A cabin with a lit window on the hill.
        const double cabinX = 820;
        // The base is taken once, at the cabin's middle, so the floor stays level while the hill
        // slopes. The roof peaks 52 above it and drops about 27 by the walls, leaving walls about
        // 25 high.
        const double cabinBase = near(cabinX) + 8;
        const double roof = cabinBase - 52 + Absolute(x - cabinX) * 0.62;
        if (Absolute(x - cabinX) < 44 && y > roof && y < cabinBase) {
            c = Rgb(30, 40, 56);
            if (Absolute(x - cabinX - 12) < 9 && Absolute(y - (cabinBase - 24)) < 8) {
                c = Rgb(255, 204, 112);
            }
        }
        // The glow lies outside the cabin test so that the light also spills over the wall and the
        // hill.
        c = Mix(c, Rgb(255, 204, 112),
                0.25 * Bell(Distance(x, y, cabinX + 12, cabinBase - 24), 14));
        return c;
    };
}

namespace {

// Left and Right are scene x positions and Top is a y position, so a smaller Top means a taller
// building. Style is 0 to 3 and chooses the roof in BuildingTop.
struct Building {
    double Left;
    double Right;
    double Top;
    int Style;
};

// Fills a row from just off the left edge to beyond the right one. As y points down, lowest is the
// larger number, which is why the call to Between takes highest first. The same seed always gives
// the same row.
std::vector<Building> MakeBuildings(std::uint64_t seed, double minimumWidth, double maximumWidth,
                                    double lowest, double highest) {
    Generator random(seed);
    std::vector<Building> buildings;
    double left = -20;
    while (left < SceneWidth + 20) {
        const double width = random.Between(minimumWidth, maximumWidth);
        // Values in braces are evaluated from left to right, so the height is drawn before the
        // style. Changing the order of the fields would change every building.
        buildings.push_back({left, left + width, random.Between(highest, lowest), random.Below(4)});
        // A negative step lets the next building overlap this one by up to 6; a positive one
        // leaves a gap of up to 10 where the layers behind show through.
        left += width + random.Between(-6, 10);
    }
    return buildings;
}

// The top of a building at x, with its roof shape, or a large number if x
// lies outside it.
double BuildingTop(const Building& building, double x) {
    // The right edge is excluded so that touching buildings never share a point. The huge result
    // makes the caller's test of y against the top fail without a separate check.
    if (x < building.Left || x >= building.Right) {
        return 1e9;
    }
    const double middle = (building.Left + building.Right) / 2;
    const double half = (building.Right - building.Left) / 2;
    switch (building.Style) {
        case 1:  // stepped
            return Absolute(x - middle) < half * 0.5 ? building.Top - 24 : building.Top;
        case 2:  // spire
            return Absolute(x - middle) < 2
                           ? building.Top - 60
                           : (Absolute(x - middle) < half * 0.6 ? building.Top - 12 : building.Top);
        case 3:  // pointed
            // The roof rises 30 at the middle and nothing at the walls. Halfway between them it
            // rises 15.
            return building.Top - 30 * (1 - Absolute(x - middle) / half);
        default:
            return building.Top;
    }
}

}  // namespace

// The skyline is a function of its own so that the river can ask for it at mirrored points. Both
// lambdas hold copies of what they use, since the building lists are local to this maker.
Scene MakeCity() {
    const auto back = MakeBuildings(71, 30, 70, 470, 300);
    const auto front = MakeBuildings(72, 50, 120, 560, 260);
    const auto skyline = [back, front](double x, double y) {
        static const Colour sky[] = {Rgb(48, 36, 118), Rgb(94, 52, 140), Rgb(170, 78, 140),
                                     Rgb(236, 124, 118), Rgb(250, 178, 122)};
        // The slanted term moves the colours by up to about 154 rows, so the right side is nearer
        // the warm end of the gradient than the left at the same height.
        Colour c = Gradient(sky, 5, (y + (x - SceneWidth / 2.0) * 0.3) / 600);
        c = Mix(c, Rgb(150, 130, 190), 0.35 * Bell(Distance(x, y, 170, 110), 120));
        const double sunDistance = Distance(x, y, 700, 500);
        c = Mix(c, Rgb(255, 196, 140), 0.5 * Bell(sunDistance, 140));
        c = Mix(c, Rgb(255, 214, 150), 0.9 * Coverage(sunDistance - 80));
        // A crescent moon: a disc minus a shifted disc.
        const double moon = Coverage(Distance(x, y, 170, 110) - 26) *
                            (1 - Coverage(Distance(x, y, 182, 102) - 24));
        // The second disc is shifted right and up, which leaves the lower left rim as the
        // crescent.
        c = Mix(c, Rgb(250, 240, 210), moon);
        c = Mix(c, Rgb(255, 250, 240),
                Stars(x, y, 40, 0.3, 1.0, 73) * (1 - Smoothstep(100, 300, y)));

        // All buildings are tried without stopping, so where two overlap the later one wins. The
        // whole back row is done before the front row for the same reason.
        for (const Building& building : back) {
            if (y > BuildingTop(building, x)) {
                c = Mix(Rgb(126, 72, 132), Rgb(150, 84, 130), Clamp((y - 300) / 300, 0, 1));
            }
        }
        for (const Building& building : front) {
            const double top = BuildingTop(building, x);
            if (y > top) {
                c = Rgb(56, 42, 88);
                // Windows in a grid, some lit.
                const double wx = x - building.Left - 7;
                // Windows are measured from the plain Top and not from the roof shape, so steps,
                // spires and points stay without windows.
                const double wy = y - building.Top - 10;
                if (wx > 0 && x < building.Right - 7 && wy > 0) {
                    const auto column = static_cast<std::int32_t>(Floor(wx / 14));
                    const auto row = static_cast<std::int32_t>(Floor(wy / 18));
                    // Each grid cell is 14 by 18 and the window fills its first half both ways,
                    // which makes panes 7 by 9.
                    if (Fraction(wx / 14) < 0.5 && Fraction(wy / 18) < 0.5) {
                        // The left edge serves as the building's identity in the hashes. Without
                        // it, every building would light the same windows.
                        const auto id = static_cast<std::int32_t>(building.Left);
                        const bool lit = HashUnit(column + id * 31, row, 74) < 0.42;
                        c = lit ? Mix(Rgb(255, 214, 120), Rgb(255, 240, 190),
                                      HashUnit(column, row + id, 75))
                                : Rgb(66, 54, 104);
                    }
                }
            }
        }
        return c;
    };
    return [skyline](double x, double y) {
        const double shore = 640;
        if (y < shore) {
            return skyline(x, y);
        }
        // The river mirrors the skyline, broken by ripples.
        const double depth = y - shore;
        // The ripple moves the mirrored point sideways by at most 4 units, and by less close to
        // the shore, where the reflection should meet the real skyline.
        const double wobble = 4 * Sine(y * 0.5 + 2 * Sine(x * 0.05)) * Clamp(depth / 40, 0.2, 1);
        // Going down one row in the water goes up 1.4 rows in the skyline, so the reflection is
        // squeezed. At the bottom edge, 128 below the shore, it reads from about row 459.
        const Colour mirrored = skyline(x + wobble, Maximum(shore - depth * 1.4 - 2, 0));
        const Colour water = Mix(Mix(Rgb(110, 58, 120), Rgb(54, 56, 124), x / SceneWidth),
                                 Mix(Rgb(100, 50, 104), Rgb(30, 66, 124), x / SceneWidth),
                                 Clamp(depth / 128, 0, 1));
        Colour c = Mix(water, mirrored, 0.5);
        c = c * Mix(Rgb(255, 220, 225), Rgb(170, 214, 255), x / SceneWidth);
        c = Shade(c, 0.12 * Smoothstep(0.8, 1, Sine(y * 0.7 + 3 * Sine(x * 0.02))));
        return c;
    };
}

Scene MakeAurora() {
    return [](double x, double y) {
        static const Colour sky[] = {Rgb(18, 40, 64), Rgb(22, 62, 74), Rgb(28, 92, 84)};
        Colour c = Gradient(sky, 3, y / 600);
        c = Mix(c, Rgb(52, 30, 84), 0.6 * (x / SceneWidth) * Clamp(1 - y / 500, 0, 1));
        c = Mix(c, Rgb(230, 240, 255), 0.8 * Stars(x, y, 26, 0.4, 1.2, 81));

        struct Band {
            double Line;
            double Phase;
            double Strength;
        };
        // Each band gives the height of its lower edge, a phase that sets its waves apart from the
        // others, and its brightness.
        static const Band bands[] = {{250, 0.4, 1.0}, {330, 2.1, 0.75}, {180, 4.0, 0.55}};
        Colour light;
        for (int i = 0; i < 3; ++i) {
            const Band& band = bands[i];
            const double line = band.Line + 60 * Sine(x * 0.0045 + band.Phase) +
                                22 * Sine(x * 0.013 + band.Phase * 2);
            const double above = line - y;
            // Above the line the light fades slowly, below it almost at once, which gives the
            // curtain its sharp lower hem.
            const double profile = above > 0 ? Bell(above, 70) : Bell(above, 9);
            // The noise changes much faster across than down, so it forms nearly upright rays. The
            // row number i * 7.0 gives each band a different pattern.
            const double rays = 0.45 + 0.55 * ValueNoise(x * 0.07 + y * 0.012, i * 7.0, 82);
            const double along = 0.55 + 0.45 * Sine(x * 0.003 + band.Phase * 3);
            const Colour tint =
                    Mix(Rgb(80, 240, 156), Rgb(160, 96, 222), Smoothstep(30, 210, above));
            light = light + tint * (profile * rays * along * band.Strength);
        }
        // The bands are summed and added to the sky, not mixed over it, so crossing curtains grow
        // brighter.
        c = c + light * 0.8;

        const auto ground = [](double px) {
            return 604 + 16 * Sine(px * 0.006 + 0.5) + 6 * Sine(px * 0.021);
        };
        if (y > ground(x)) {
            c = Mix(Rgb(90, 156, 138), Rgb(132, 184, 164), Clamp((y - ground(x)) / 160, 0, 1));
            // The snow takes the aurora's green on the left, the night's blue on the right.
            c = Mix(c, Rgb(90, 210, 150), 0.4 * (1 - x / SceneWidth));
            c = Mix(c, Rgb(110, 140, 196), 0.4 * x / SceneWidth);
        }
        if (InPineRow(
                    x, y, [&ground](double px) { return ground(px) + 4; }, 44, 70, 83)) {
            c = Rgb(22, 46, 56);
        }
        return c;
    };
}

Scene MakePlanet() {
    return [](double x, double y) {
        const double u = x / SceneWidth;
        const double v = y / SceneHeight;
        Colour c = Mix(Mix(Rgb(126, 36, 66), Rgb(84, 30, 80), u),
                       Mix(Rgb(104, 42, 44), Rgb(50, 46, 96), u), v);
        const double nebula = FractalNoise(x * 0.004, y * 0.004, 5, 91);
        c = Mix(c, Rgb(196, 70, 110),
                0.55 * Smoothstep(0.45, 0.8, nebula) * Bell(Distance(x, y, 120, 140), 260));
        c = Mix(c, Rgb(90, 70, 170),
                0.55 * Smoothstep(0.45, 0.8, 1 - nebula) * Bell(Distance(x, y, 960, 700), 260));
        c = Mix(c, Rgb(255, 250, 240), Stars(x, y, 24, 0.5, 1.4, 92));

        // A small moon, lit from the upper left.
        const double moonDistance = Distance(x, y, 170, 610);
        // The test is 2 wider than the radius of 22, so the soft rim is not cut off.
        if (moonDistance < 24) {
            const double light =
                    Clamp(0.35 + 0.65 * ((170 - x) * 0.6 + (610 - y) * 0.5 + 12) / 24, 0.3, 1);
            c = Mix(c, Rgb(160, 170, 196) * light, Coverage(moonDistance - 22));
        }

        const double planetX = 560;
        const double planetY = 400;
        const double radius = 205;
        const double tilt = -0.3;
        const double cosTilt = Cosine(tilt);
        const double sinTilt = Sine(tilt);
        const double dx = x - planetX;
        const double dy = y - planetY;
        // The offset is turned into the planet's tilted frame. Both the rings and the cloud bands
        // use it, so they stay parallel if the tilt changes.
        const double along = dx * cosTilt + dy * sinTilt;
        const double across = -dx * sinTilt + dy * cosTilt;

        // Rings: an ellipse in the tilted frame; the near half passes in front.
        const double ringU = along / radius;
        // Dividing by a flattened radius turns the ellipse into a circle, so rho is a distance in
        // planet radii. The rings run from 1.3 to 2.15 of these, about 267 to 441 units along the
        // long axis.
        const double ringV = across / (radius * 0.28);
        const double rho = SquareRoot(ringU * ringU + ringV * ringV);
        double ringAlpha = 0;
        if (rho > 1.3 && rho < 2.15) {
            ringAlpha = 0.55 + 0.35 * Sine(rho * 40);
            // This opens the dark gap between 1.74 and 1.79. At 1.76 the first step is 1 and the
            // second 0, so the factor is zero; on either side of the gap it is 1.
            ringAlpha *= (1 - Smoothstep(1.72, 1.74, rho) * (1 - Smoothstep(1.79, 1.81, rho)));
            ringAlpha *= Smoothstep(1.3, 1.34, rho) * (1 - Smoothstep(2.1, 2.15, rho));
        }
        const Colour ringColour =
                Mix(Rgb(236, 214, 176), Rgb(196, 164, 130), Smoothstep(1.3, 2.15, rho));

        const double planetDistance = SquareRoot(dx * dx + dy * dy);
        // The sign of across splits the rings. The upper half is painted before the planet, which
        // then covers it.
        const bool behind = across < 0;
        if (behind) {
            c = Mix(c, ringColour, ringAlpha);
        }
        if (planetDistance < radius + 1) {
            const double nx = dx / radius;
            const double ny = dy / radius;
            // Points in the soft rim lie slightly outside the sphere, so the sum is held at 1 to
            // keep the square root from a negative value.
            const double nz = SquareRoot(1 - Minimum(nx * nx + ny * ny, 1));
            // The light direction has nearly unit length and points to the upper left and towards
            // the viewer. The lower limit of zero leaves the far side with the fixed 0.3 below.
            const double lambert = Maximum(0, -0.55 * nx - 0.5 * ny + 0.67 * nz);
            const double latitude = across / radius +
                                    0.06 * (FractalNoise(along * 0.02, across * 0.06, 4, 93) - 0.5);
            static const Colour bands[] = {Rgb(238, 214, 170), Rgb(214, 150, 92),
                                           Rgb(242, 224, 186), Rgb(186, 118, 72),
                                           Rgb(228, 180, 120), Rgb(240, 206, 156)};
            const Colour surface = Gradient(bands, 6, 0.5 + 0.5 * Sine(latitude * 9));
            Colour lit = surface * (0.3 + 0.8 * lambert);
            // The near half of the rings passes in front of the planet.
            if (!behind && ringAlpha > 0) {
                lit = Mix(lit, ringColour * 0.9, ringAlpha);
            }
            c = Mix(c, lit, Coverage(planetDistance - radius));
        } else if (!behind) {
            // Only points off the disc take the near half here, since those on it have already had
            // it mixed in above.
            c = Mix(c, ringColour, ringAlpha);
        }
        return c;
    };
}

}  // namespace picturegen
