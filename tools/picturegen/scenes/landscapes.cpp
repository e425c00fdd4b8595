// Landscapes: sunset over hills (a), snow-capped mountains (d), desert dunes
// (e), a misty pine forest (f) and a flower meadow (k).
#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

// Paints from back to front: sky, glow, sun, clouds, then three hills that replace whatever lies
// behind them. The y axis points down, so "below a ridge" is y > ridge. The order of the steps
// decides what hides what.
Scene MakeSunset() {
    return [](double x, double y) {
        const double horizon = 470;
        const double sunX = 650;
        const double sunY = 418;
        const double sunRadius = 66;
        static const Colour sky[] = {Rgb(96, 50, 124), Rgb(168, 70, 118), Rgb(232, 108, 88),
                                     Rgb(250, 160, 80), Rgb(255, 204, 122)};
        Colour c = Gradient(sky, 5, y / horizon);
        // Dusk deepens away from the sun, to the left.
        c = Mix(c, Rgb(58, 40, 118),
                0.45 * Clamp(1 - x / 700, 0, 1) * Clamp(1 - y / horizon, 0, 1));
        const double sunDistance = Distance(x, y, sunX, sunY);
        // The glow's share is 0.6 at the sun's centre and 0.3 at 170 pixels from it.
        c = Mix(c, Rgb(255, 224, 160), 0.6 * Bell(sunDistance, 170));

        const Colour sunTop = Rgb(255, 246, 196);
        const Colour sunBottom = Rgb(255, 196, 108);
        // The disc's gradient runs from y = 352 to 484. At the sun's centre column the back hill
        // starts near 402 and later hides the rest.
        c = Mix(c, Mix(sunTop, sunBottom, Clamp((y - sunY + sunRadius) / (2 * sunRadius), 0, 1)),
                Coverage(sunDistance - sunRadius));

        // Long thin clouds, lit from below near the sun.
        const double density = FractalNoise(x * 0.0035, y * 0.03, 4, 11);
        // Clouds fade in from y = 50 to 130 and are gone by 430.
        const double band = Smoothstep(50, 130, y) * (1 - Smoothstep(320, 430, y));
        const double cloud = Smoothstep(0.5, 0.68, density) * band;
        // The light is full within 60 pixels of the sun's column and falls to nothing 660 pixels
        // from it; it also weakens towards the top.
        const Colour cloudColour =
                Mix(Rgb(140, 62, 120), Rgb(255, 168, 140),
                    Clamp(1.1 - Absolute(x - sunX) / 600, 0, 1) * Smoothstep(0, 420, y));
        c = Mix(c, cloudColour, 0.85 * cloud);

        // The three waves add up to at most 42 pixels, so this ridge stays between y = 392 and
        // 476. Unrelated frequencies keep it from visibly repeating.
        const double back = horizon - 36 + 22 * Sine(x * 0.0061 + 1.3) +
                            14 * Sine(x * 0.0173 + 0.4) + 6 * Sine(x * 0.041 + 2);
        if (y > back) {
            c = Mix(Rgb(190, 92, 104), Rgb(150, 70, 100), Clamp((y - back) / 120, 0, 1));
        }
        const double middle =
                horizon + 45 + 30 * Sine(x * 0.0042 + 2.2) + 12 * Sine(x * 0.013 + 1.1);
        if (y > middle) {
            c = Mix(Rgb(136, 60, 98), Rgb(118, 52, 92), Clamp((y - middle) / 150, 0, 1));
        }
        const double front = 640 + 55 * Sine(x * 0.0035 - 0.8) + 15 * Sine(x * 0.0121 + 0.3);
        if (y > front) {
            const Colour left = Rgb(84, 42, 84);
            const Colour right = Rgb(122, 62, 78);
            c = Mix(left, right, x / SceneWidth);
            // A light rim along the crest, gone 25 pixels below it. Its strength grows from 0 at
            // the left edge to 0.18 at the right.
            c = Shade(c, 0.18 * (1 - Smoothstep(0, 25, y - front)) * Clamp(x / SceneWidth, 0, 1));
        }
        return c;
    };
}

namespace {

// A summit at (X, Y) whose flanks drop Slope pixels for each pixel sideways.
struct Peak {
    double X;
    double Y;
    double Slope;
};

// The ridge of a range of peaks at x, and which peak makes it there.
double Ridge(const Peak* peaks, int count, double x, int* nearest) {
    // The smallest y is the highest ground. For the back range at x = 200, the first peak gives
    // 235 + 90 * 0.8 = 307 and the second 165 + 130 * 0.7 = 256, so the second wins. With no
    // peaks, `nearest` is left untouched.
    double best = 1e9;
    for (int i = 0; i < count; ++i) {
        const double y = peaks[i].Y + Absolute(x - peaks[i].X) * peaks[i].Slope;
        if (y < best) {
            best = y;
            *nearest = i;
        }
    }
    return best;
}

}  // namespace

// Paints sky, back range, front range, meadow, lake and pines in that order, each over the last.
// The light comes from the upper left, so left flanks are the lit ones.
Scene MakeMountains() {
    return [](double x, double y) {
        static const Colour sky[] = {Rgb(78, 128, 204), Rgb(130, 172, 222), Rgb(196, 216, 236)};
        Colour c = Gradient(sky, 3, y / 420);
        c = Mix(c, Rgb(250, 248, 232), 0.55 * Bell(Distance(x, y, 130, 40), 190));
        const double cloud = Smoothstep(0.55, 0.75, FractalNoise(x * 0.004, y * 0.012, 5, 41)) *
                             (1 - Smoothstep(120, 260, y));
        c = Mix(c, Rgb(245, 247, 252), 0.8 * cloud);

        static const Peak backPeaks[] = {{110, 235, 0.8},
                                         {330, 165, 0.7},
                                         {560, 245, 0.85},
                                         {770, 140, 0.75},
                                         {980, 215, 0.8}};
        // Shared by both ranges: after the second call to Ridge it is an index into frontPeaks,
        // which is longer than backPeaks, so the back range must be finished first.
        int peak = 0;
        // The noise's second coordinate is fixed, so the roughness depends on x alone and the
        // ridge remains one line. It shifts the ridge by at most 7 pixels.
        const double backRidge =
                Ridge(backPeaks, 5, x, &peak) + 14 * (FractalNoise(x * 0.02, 3, 3, 5) - 0.5);
        if (y > backRidge) {
            const bool lit = x < backPeaks[peak].X;
            c = lit ? Rgb(138, 148, 182) : Rgb(104, 114, 152);
            c = Mix(c, Rgb(165, 185, 215), 0.35 * Smoothstep(200, 480, y));
            // Measured from the summit that owns this flank, so higher peaks carry snow higher up.
            // For the peak at 165 the line wanders between 220 and 260.
            const double snowLine =
                    backPeaks[peak].Y + 75 + 40 * (FractalNoise(x * 0.03, y * 0.01, 3, 7) - 0.5);
            if (y < snowLine) {
                c = lit ? Rgb(246, 248, 252) : Rgb(184, 198, 226);
            }
        }

        // The first and last summits lie outside the picture, so the range runs past both sides.
        static const Peak frontPeaks[] = {{-20, 360, 0.9}, {240, 320, 0.85}, {470, 395, 0.95},
                                          {700, 335, 0.8}, {910, 305, 0.9},  {1120, 370, 0.9}};
        const double frontRidge =
                Ridge(frontPeaks, 6, x, &peak) + 18 * (FractalNoise(x * 0.025, 9, 3, 6) - 0.5);
        if (y > frontRidge) {
            const bool lit = x < frontPeaks[peak].X;
            c = lit ? Rgb(110, 124, 140) : Rgb(80, 94, 118);
            c = Shade(c, -0.12 * (FractalNoise(x * 0.05, y * 0.05, 3, 8) - 0.5));
            const double snowLine =
                    frontPeaks[peak].Y + 45 + 30 * (FractalNoise(x * 0.04, y * 0.02, 3, 9) - 0.5);
            if (y < snowLine) {
                c = lit ? Rgb(240, 244, 250) : Rgb(176, 190, 218);
            }
        }

        const double meadowTop = 560 + 14 * Sine(x * 0.006 + 0.7) + 8 * Sine(x * 0.017);
        if (y > meadowTop) {
            c = Mix(Rgb(118, 162, 88), Rgb(72, 124, 62), Clamp((y - meadowTop) / 200, 0, 1));
            c = Mix(c, Rgb(176, 186, 92), 0.45 * Clamp((x - 300) / 724, 0, 1));
            c = Shade(c, 0.1 * (FractalNoise(x * 0.02, y * 0.06, 3, 10) - 0.5));
            // A lake that mirrors the sky.
            const double lx = (x - 650) / 260;
            // With lx this makes an ellipse: `lake` is 0 at the centre (650, 668) and 1 on the
            // shore, which spans y = 622 to 714.
            const double ly = (y - 668) / 46;
            const double lake = lx * lx + ly * ly;
            if (lake < 1) {
                c = Mix(Rgb(120, 170, 220), Rgb(84, 134, 196), Clamp((y - 622) / 92, 0, 1));
                const double ripple = Smoothstep(0.85, 1, Sine(y * 0.9 + 3 * Sine(x * 0.02)));
                c = Shade(c, 0.25 * ripple);
                // Blends to green over the outer 7 percent of the radius, so the shore has no hard
                // edge.
                c = Mix(c, Rgb(92, 140, 80), Smoothstep(0.86, 1, lake));
            }
        }
        const auto pineGround = [](double px) { return 700 + 40 * Sine(px * 0.004); };
        // The height shrinks from 150 at the left edge to 60 at x = 420. It would reach 0 at 700,
        // where InPine would divide by zero, so the limit on x must stay below that.
        if (x < 420 && InPineRow(x, y, pineGround, 36, 150 * (1 - x / 700), 12)) {
            c = Rgb(40, 84, 56);
        }
        return c;
    };
}

namespace {

// A dune's height profile over one period: a long gentle windward slope up
// to the crest at 0.7, then a short steep slip face.
double DuneProfile(double u) {
    // The two branches meet at 1 on the crest and at 0 between periods, so the profile has no
    // jumps. Halfway up (0.35) and halfway down (0.85) both give 0.5.
    const double f = Fraction(u);
    return f < 0.7 ? Smoothstep(0, 0.7, f) : 1 - Smoothstep(0.7, 1, f);
}

}  // namespace

Scene MakeDesert() {
    return [](double x, double y) {
        static const Colour sky[] = {Rgb(226, 170, 120), Rgb(242, 204, 156), Rgb(252, 232, 194)};
        Colour c = Gradient(sky, 3, y / 360);
        c = Mix(c, Rgb(236, 146, 128), 0.4 * x / SceneWidth);
        const double sunDistance = Distance(x, y, 290, 150);
        c = Mix(c, Rgb(255, 246, 220), 0.7 * Bell(sunDistance, 120));
        c = Mix(c, Rgb(255, 252, 238), Coverage(sunDistance - 48));

        // Base is the y of the troughs and Height the rise to the crest. Frequency is in dunes per
        // pixel: 0.0021 repeats about every 476 pixels.
        struct Layer {
            double Base;
            double Height;
            double Frequency;
            double Phase;
            Colour Lit;
            Colour Shadow;
        };
        // Farthest first, since nearer dunes overwrite the ones behind.
        static const Layer layers[] = {
                {370, 50, 0.0021, 0.15, Rgb(240, 196, 146), Rgb(222, 168, 126)},
                {470, 80, 0.0017, 0.55, Rgb(238, 184, 120), Rgb(206, 142, 96)},
                {600, 110, 0.0013, 0.05, Rgb(236, 170, 98), Rgb(190, 118, 72)},
                {800, 150, 0.0010, 0.42, Rgb(232, 160, 86), Rgb(176, 102, 60)},
        };
        const double across = x / SceneWidth;
        for (const Layer& layer : layers) {
            const double u = x * layer.Frequency + layer.Phase;
            const double ridge = layer.Base - layer.Height * DuneProfile(u);
            if (y > ridge) {
                // The slip face is in shadow; the boundary leans back as it falls.
                const double depth = (y - ridge) / layer.Height;
                // One dune height below the ridge, the shadow starts at 0.82 of the period rather
                // than at 0.7.
                const double face = Fraction(u - depth * 0.12);
                // Returns to light just before the period ends, so the wrap from 1 to 0 leaves no
                // seam.
                const double shadow = Smoothstep(0.7, 0.73, face) * (1 - Smoothstep(0.97, 1, face));
                c = Mix(layer.Lit, layer.Shadow, shadow);
                c = Shade(c, -0.1 * Clamp(depth, 0, 1));
                const double ripple =
                        Sine(x * 0.05 + y * 0.35 + 6 * FractalNoise(x * 0.01, y * 0.02, 2, 3));
                // Ripples are absent at the ridge and reach full strength a third of a dune height
                // below it.
                c = Shade(c, -0.06 * Smoothstep(0.6, 1, ripple) * Clamp(depth * 3, 0, 1));
            }
        }
        // The sun stands to the left: the right lies in a deeper, redder light.
        return c * Mix(Rgb(255, 255, 250), Rgb(236, 200, 184), across * across);
    };
}

Scene MakeForest() {
    return [](double x, double y) {
        static const Colour sky[] = {Rgb(160, 206, 188), Rgb(212, 230, 196), Rgb(236, 238, 200)};
        Colour c = Gradient(sky, 3, y / 430);
        c = Mix(c, Rgb(255, 250, 215), 0.6 * Bell(Distance(x, y, 860, 70), 160));
        // Sun rays slanting down from the upper right.
        const double angle = ArcTangent2(y + 80, 860 - x);
        // The angle is taken around (860, -80), above the picture. Rays come about every 0.165
        // radians, and the inner sine makes their spacing uneven.
        const double rays = Smoothstep(0.6, 1, Sine(angle * 38 + 2 * Sine(angle * 7)));
        const double rayStrength = 0.12 * rays * (1 - Smoothstep(300, 760, y));

        struct Row {
            double Ground;
            double Spacing;
            double Height;
            Colour Tint;
        };
        // Far to near: trees grow taller, wider apart and darker, and each row covers the one
        // behind.
        static const Row rows[] = {
                {430, 30, 120, Rgb(136, 180, 154)},
                {510, 42, 170, Rgb(90, 146, 108)},
                {610, 60, 240, Rgb(52, 114, 72)},
                {790, 96, 380, Rgb(30, 86, 50)},
        };
        for (int i = 0; i < 4; ++i) {
            const Row& row = rows[i];
            const double phase = i * 1.7;
            const auto ground = [&row, phase](double px) {
                return row.Ground + 10 * Sine(px * 0.008 + phase);
            };
            // The cheap ground test comes first, so the tree search is skipped below the ground
            // line. A seed for each row keeps the rows from lining up.
            if (y > ground(x) || InPineRow(x, y, ground, row.Spacing, row.Height,
                                           static_cast<std::uint32_t>(20 + i))) {
                c = row.Tint;
                if (i == 3) {
                    c = Shade(c, 0.08 * (FractalNoise(x * 0.03, y * 0.03, 3, 21) - 0.5));
                }
            }
        }
        // The floor begins between y = 708 and 732, above the feet of the nearest row at 780 to
        // 800, so it must be painted after the trees to cover their lower parts.
        const double floor = 720 + 12 * Sine(x * 0.01 + 0.4);
        if (y > floor) {
            c = Mix(Rgb(84, 110, 52), Rgb(70, 96, 44), Clamp((y - floor) / 48, 0, 1));
            c = Mix(c, Rgb(150, 128, 60), 0.55 * Smoothstep(300, 1024, x));
            c = Shade(c, 0.12 * (FractalNoise(x * 0.08, y * 0.2, 3, 22) - 0.5));
        }
        // The rays go on last so that they cross the trees as well as the sky.
        return Mix(c, Rgb(255, 250, 220), rayStrength);
    };
}

Scene MakeMeadow() {
    return [](double x, double y) {
        const double horizon = 300;
        static const Colour sky[] = {Rgb(96, 156, 226), Rgb(150, 196, 236), Rgb(206, 228, 240)};
        Colour c = Gradient(sky, 3, y / horizon);
        c = Mix(c, Rgb(255, 252, 230), 0.6 * Bell(Distance(x, y, 880, 60), 150));
        const double cloud = Smoothstep(0.56, 0.72, FractalNoise(x * 0.005, y * 0.012, 5, 51)) *
                             (1 - Smoothstep(170, 280, y));
        c = Mix(c, Mix(Rgb(255, 255, 255), Rgb(206, 214, 228), Clamp((y - 60) / 200, 0, 1)),
                0.9 * cloud);

        const double hill = horizon - 28 - 18 * Sine(x * 0.005 + 0.9) - 9 * Sine(x * 0.014);
        if (y > hill) {
            c = Rgb(128, 170, 112);
            // The hedge is 16 to 26 pixels deep, with an uneven lower edge.
            if (y < hill + 16 + 10 * FractalNoise(x * 0.05, 1, 3, 52)) {
                c = Rgb(78, 126, 74);  // a hedge along the hill
            }
        }
        // Across a width of 1024 this sine is never negative, so any point that gets past here has
        // y above 300. That keeps q above 0 for the divisions below.
        if (y <= horizon + 8 * Sine(x * 0.003)) {
            return c;
        }
        const double q = (y - horizon) / (SceneHeight - horizon);
        c = Mix(Rgb(176, 206, 92), Rgb(104, 166, 52), q);
        c = Mix(c, Rgb(60, 140, 92), 0.5 * q * x / SceneWidth);
        c = Mix(c, Rgb(176, 196, 56), 0.4 * q * (1 - x / SceneWidth));
        // Dividing by q makes the grass texture finer towards the horizon; the added 0.05 keeps
        // the scale finite there.
        c = Shade(c, 0.14 * (ValueNoise(x * 0.25 / (q + 0.05), y * 0.02 / (q + 0.05), 53) - 0.5));

        // Flowers on a grid of the ground plane, seen in perspective.
        const double u = (x - SceneWidth / 2.0) / (q * 468) * 10;
        // Depth on the ground: 10 at the bottom edge, 20 halfway up to the horizon, 100 at q =
        // 0.1. A cell is 46.8 pixels wide at the bottom and half that at q = 0.5.
        const double v = 10 / q;
        const auto cu = static_cast<std::int32_t>(Floor(u));
        const auto cv = static_cast<std::int32_t>(Floor(v));
        // Near the horizon cells are just a few pixels wide and would turn to speckle, so flowers
        // are invisible up to q = 0.06 and full from 0.2.
        const double fade = Smoothstep(0.06, 0.2, q);
        if (HashUnit(cu, cv, 54) < 0.6) {
            // Centres keep 0.2 from the cell's sides and petals reach at most 0.17, so sideways a
            // flower stays in its own cell.
            const double fu = cu + 0.2 + 0.6 * HashUnit(cu, cv, 55);
            const double fv = cv + 0.2 + 0.6 * HashUnit(cu, cv, 56);
            const double du = u - fu;
            const double dv = (v - fv) * 0.7;
            const double r = SquareRoot(du * du + dv * dv);
            const double radius = 0.17;
            const double theta = ArcTangent2(dv, du);
            // The absolute cosine gives five petals and matches where the angle jumps from Pi to
            // -Pi. The outline runs from 0.11 between petals to 0.17 at their tips, and the hash
            // turns each flower.
            const double petal =
                    radius *
                    (0.65 + 0.35 * Absolute(Cosine(2.5 * theta + 6 * HashUnit(cu, cv, 57))));
            if (r < petal) {
                const double pick = HashUnit(cu, cv, 58);
                // At the left edge the draw gives 55 percent red, 35 yellow and 10 white, with
                // nothing left for violet. At the right edge it gives 12, 35 and 20, leaving 33
                // for violet.
                const double redShare = Mix(0.55, 0.12, x / SceneWidth);
                Colour flower;
                if (pick < redShare) {
                    flower = Rgb(226, 48, 56);
                } else if (pick < redShare + 0.35) {
                    flower = Rgb(250, 216, 58);
                } else if (pick < redShare + 0.55) {
                    flower = Rgb(248, 246, 240);
                } else {
                    flower = Rgb(168, 104, 222);
                }
                // The centre's radius of 0.051 is less than the narrowest part of the outline, so
                // it is a full disc whatever the petals' colour.
                if (r < radius * 0.3) {
                    flower = Rgb(250, 190, 40);
                }
                c = Mix(c, flower, fade);
            }
        }
        return c;
    };
}

}  // namespace picturegen
