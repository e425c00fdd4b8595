// Water: the sea with waves and a beach (c), a coral reef (p) and a
// lighthouse at dusk (r).
#include <vector>

#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

// The sea is painted in layers for each point: the sky first, then water, glitter and beach, with
// points above the horizon returning early. The reef and the lighthouse below follow the same
// back-to-front order, so a moved block changes what covers what. The reef alone grows its bubbles
// and corals once, from a fixed seed, and its lambda only reads them.
Scene MakeSea() {
    return [](double x, double y) {
        const double horizon = 300;
        static const Colour sky[] = {Rgb(56, 112, 200), Rgb(100, 156, 222), Rgb(170, 204, 236)};
        Colour c = Gradient(sky, 3, y / horizon);
        const double sunX = 880;
        const double sunY = 110;
        c = Mix(c, Rgb(255, 246, 216), 0.55 * Bell(Distance(x, y, sunX, sunY), 170));
        c = Mix(c, Rgb(255, 252, 236), Coverage(Distance(x, y, sunX, sunY) - 30));
        // The noise changes faster down than across, which draws the clouds out sideways. They are
        // held above the horizon and grow thinner towards the sun.
        const double cloud = Smoothstep(0.55, 0.72, FractalNoise(x * 0.004, y * 0.011, 5, 101)) *
                             (1 - Smoothstep(180, 290, y)) * Clamp(1.2 - x / 900, 0, 1);
        c = Mix(c, Mix(Rgb(255, 255, 255), Rgb(190, 202, 222), Clamp((y - 40) / 220, 0, 1)),
                0.9 * cloud);
        if (y < horizon) {
            return c;
        }

        // Waves lie at even spacing on the water, so on screen their rows
        // crowd together towards the horizon.
        const double below = y - horizon;
        const double t = below / (SceneHeight - horizon);
        c = Mix(Rgb(56, 128, 184), Rgb(16, 58, 140), Smoothstep(0, 1, t));
        // Dividing by the distance below the horizon gives perspective: the same step on screen
        // covers more water farther out. The added 4 avoids a division by zero on the horizon
        // itself.
        const double groundX = (x - SceneWidth / 2.0) / (below + 4) * 100;
        // Each whole number of phase is one wave. At 96 below the horizon the waves are about 2.7
        // rows apart, at the bottom edge about 61.
        double phase = 3650 / (below + 4);
        phase += 0.3 * Sine(groundX * 0.05 + 1.3) + 0.18 * Sine(groundX * 0.13 + 0.2) +
                 0.25 * FractalNoise(groundX * 0.03, phase * 0.2, 2, 102);
        // Phase falls towards the viewer, so f is near 1 on the far side of each wave and drops to
        // 0 on the near side, where the next one starts.
        const double f = Fraction(phase);
        // Close to the horizon the waves are thinner than a row and would turn into noise. The
        // contrast is therefore zero for the first 4 rows and full only from 60, where the spacing
        // has passed one row.
        const double contrast = Smoothstep(4, 60, below);
        c = Shade(c, contrast * (0.18 * (f - 0.5)));
        // The two steps leave a thin line of foam around f = 0.86, and the noise breaks it into
        // pieces along the wave.
        const double foam = Smoothstep(0.78, 0.86, f) * (1 - Smoothstep(0.86, 0.95, f)) *
                            Smoothstep(0.35, 0.7, FractalNoise(groundX * 0.08, phase, 2, 103));
        c = Mix(c, Rgb(232, 244, 248), 0.75 * foam * contrast);
        // The sun's glitter on the water below it.
        const double glitter = Bell(x - sunX, 30 + below * 0.25) * Smoothstep(0.7, 0.9, f) *
                               Smoothstep(0.5, 0.8, ValueNoise(x * 0.2, y * 0.3, 104));
        // The path under the sun starts narrow and widens with distance from the horizon, and it
        // glints only on the same part of a wave as the foam.
        c = Mix(c, Rgb(255, 250, 226), 0.85 * glitter);

        // A curved beach in the lower right, with a line of surf.
        const double shore = SceneHeight + 6 - 0.0011 * (x - 480) * (x - 480) * (x > 480 ? 1 : 0) +
                             8 * Sine(x * 0.035);
        if (y > shore - 7) {
            // The value is 0 at the waterline and 1 from 40 units below it, so it grows as the
            // sand gets drier and lighter.
            const double wet = Clamp((y - shore) / 40, 0, 1);
            const Colour sand = Mix(Rgb(196, 176, 140), Rgb(236, 214, 166), wet);
            c = y > shore ? sand : c;
            // The surf is mixed over both sand and water, centred one unit above the waterline, so
            // it hides the hard edge between them.
            c = Mix(c, Rgb(246, 250, 250), 0.9 * (1 - Smoothstep(2, 7, Absolute(y - shore + 1))));
        }
        return c;
    };
}

namespace {

struct Bubble {
    double X;
    double Y;
    double Radius;
};

// One straight piece of coral with its two ends. Width is the full thickness, so drawing uses half
// of it as the radius.
struct Branch {
    double X0;
    double Y0;
    double X1;
    double Y1;
    double Width;
};

// A branching coral grown from a fixed seed: each branch forks in two.
void GrowCoral(Generator& random, std::vector<Branch>& branches, double x, double y, double angle,
               double length, double width, int depth) {
    // The angle is measured upwards from the right. As y points down the sine is subtracted, and
    // Pi / 2 grows straight up.
    const double x1 = x + Cosine(angle) * length;
    const double y1 = y - Sine(angle) * length;
    branches.push_back({x, y, x1, y1, width});
    // The branch is stored before this test, so depth 0 still adds one piece. Depth 4 gives 1 + 2
    // + 4 + 8 + 16 = 31 pieces for a coral.
    if (depth == 0) {
        return;
    }
    // Both children start where this branch ends, one turned to each side, shorter and 0.78 as
    // thick.
    GrowCoral(random, branches, x1, y1, angle + random.Between(0.25, 0.6),
              length * random.Between(0.65, 0.85), width * 0.78, depth - 1);
    GrowCoral(random, branches, x1, y1, angle - random.Between(0.25, 0.6),
              length * random.Between(0.65, 0.85), width * 0.78, depth - 1);
}

}  // namespace

Scene MakeReef() {
    // One generator serves the bubbles first and then both corals, so a change to the bubble
    // columns also reshapes the corals.
    Generator random(111);
    std::vector<Bubble> bubbles;
    for (const double column : {250.0, 540.0, 880.0}) {
        double y = 600;
        while (y > 20) {
            // Bubbles grow as they rise: the factor is about 0.63 at the starting depth of 600 and
            // nearly 1.3 close to the surface.
            const double radius = random.Between(5, 16) * (1.3 - y / 900);
            bubbles.push_back(
                    {column + 18 * Sine(y * 0.02 + column) + random.Between(-10, 10), y, radius});
            // Each step is at least 28, so the loop always ends and bubbles in a column stay
            // apart.
            y -= random.Between(28, 70);
        }
    }
    std::vector<Branch> coral;
    GrowCoral(random, coral, 560, 690, Pi / 2, 70, 14, 4);
    GrowCoral(random, coral, 930, 700, Pi / 2 + 0.2, 60, 12, 4);

    // The lists are copied into the lambda because it outlives this function.
    return [bubbles, coral](double x, double y) {
        static const Colour water[] = {Rgb(124, 228, 204), Rgb(70, 196, 182), Rgb(36, 142, 156)};
        Colour c = Gradient(water, 3, y / SceneHeight);
        c = Mix(c, Rgb(40, 150, 200), 0.4 * x / SceneWidth);
        // Shafts of light from the surface.
        const double shafts = Smoothstep(0.55, 0.9, ValueNoise((x + y * 0.35) * 0.018, 0.5, 112));
        c = Mix(c, Rgb(220, 255, 250), 0.3 * shafts * (1 - Smoothstep(0, 600, y)));
        // The factor in y brings the sine under the lower limit of 0.6 before row 14, so these
        // glints stay in a thin strip at the surface.
        c = Mix(c, Rgb(235, 255, 250),
                0.35 * Smoothstep(
                               0.6, 1,
                               Sine(x * 0.06 + 4 * Sine(x * 0.011)) * (1 - Smoothstep(0, 14, y))));

        // Fish: small ellipses with a tail, swimming left.
        static const double fish[][3] = {{160, 180, 1.0}, {230, 230, 0.8}, {700, 150, 1.1},
                                         {780, 200, 0.9}, {620, 420, 0.8}, {380, 360, 1.0}};
        for (const auto& one : fish) {
            // Dividing by the fish's size lets all the shapes below use one set of measurements.
            // The body is 22 by 10 from its middle, so a fish of size 1.1 is about 48 long.
            const double fx = (x - one[0]) / one[2];
            const double fy = (y - one[1]) / one[2];
            const double body = (fx * fx) / (22 * 22) + (fy * fy) / (10 * 10);
            // The tail is a wedge that starts inside the body at 16, so no gap can open between
            // the two, and widens to about 11 each way at its end.
            const bool tail = fx > 16 && fx < 34 && Absolute(fy) < (fx - 16) * 0.6;
            if (body < 1 || tail) {
                // The pale stripe is limited to the body, and the eye, tested next, is painted
                // over the body colour on the left, where the head is.
                c = Absolute(fx - 4) < 3 && body < 1 ? Rgb(250, 250, 240) : Rgb(250, 196, 52);
                if (Distance(fx, fy, -12, -2) < 2.5) {
                    c = Rgb(40, 50, 70);
                }
            }
        }

        const double floor = 640 + 16 * Sine(x * 0.011 + 0.5) + 8 * Sine(x * 0.031);
        if (y > floor) {
            c = Mix(Rgb(232, 214, 160), Rgb(206, 184, 132), Clamp((y - floor) / 128, 0, 1));
            c = c * Mix(Rgb(255, 255, 250), Rgb(200, 214, 235), x / SceneWidth);
            c = Shade(c, -0.08 * Smoothstep(0.5, 1, Sine(x * 0.08 + y * 0.2 + 3 * Sine(x * 0.01))));
        }

        // Brain corals: domes with winding grooves.
        static const double domes[][5] = {
                {150, 680, 120, 80, 0}, {400, 710, 90, 55, 1}, {760, 690, 80, 60, 2}};
        static const Colour domeColours[] = {Rgb(240, 118, 140), Rgb(176, 92, 196),
                                             Rgb(244, 150, 90)};
        for (const auto& dome : domes) {
            const double dx = (x - dome[0]) / dome[2];
            const double dy = (y - dome[1]) / dome[3];
            const double r = dx * dx + dy * dy;
            // The ellipse is cut off at 0.6 of its half height below the centre, which gives the
            // dome a flat foot on the sand.
            if (r < 1 && y < dome[1] + dome[3] * 0.6) {
                Colour coralColour = domeColours[static_cast<int>(dome[4])];
                // dy is negative above the centre, so the top is lightened and the foot darkened,
                // with a slight lean to the left.
                coralColour = Shade(coralColour, 0.25 * Clamp(-dy - dx * 0.3, -1, 1));
                const double groove =
                        Sine(x * 0.16 + 3 * Sine(y * 0.08) + 2 * Sine(x * 0.03 + y * 0.05));
                c = Shade(coralColour, -0.18 * Smoothstep(0.6, 1, groove));
            }
        }
        // Branching coral.
        for (const Branch& branch : coral) {
            const double d = SegmentDistance(x, y, branch.X0, branch.Y0, branch.X1, branch.Y1);
            if (d < branch.Width * 0.5 + 1) {
                const Colour branchColour =
                        Mix(Rgb(252, 120, 74), Rgb(255, 170, 110), Clamp((700 - y) / 250, 0, 1));
                c = Mix(c, branchColour, Coverage(d - branch.Width * 0.5));
            }
        }
        // Bubbles: a bright rim, a faint body and a highlight.
        for (const Bubble& bubble : bubbles) {
            const double d = Distance(x, y, bubble.X, bubble.Y);
            if (d < bubble.Radius + 2) {
                // The faint body goes on first so that the rim and the highlight, mixed in after
                // it, stay bright.
                c = Mix(c, Rgb(225, 250, 255), 0.15);
                c = Mix(c, Rgb(240, 252, 255), 0.8 * Coverage(Absolute(d - bubble.Radius) - 0.8));
                c = Mix(c, Rgb(255, 255, 255),
                        0.9 * Coverage(Distance(x, y, bubble.X - bubble.Radius * 0.4,
                                                bubble.Y - bubble.Radius * 0.4) -
                                       bubble.Radius * 0.22));
            }
        }
        return c;
    };
}

// Sky, water, beam, headland and tower are painted in that order, so the land and the tower stand
// in front of the light. The tower's parts are stacked from the height called top and centred on
// lanternX.
Scene MakeLighthouse() {
    return [](double x, double y) {
        const double horizon = 470;
        static const Colour sky[] = {Rgb(92, 80, 168), Rgb(150, 110, 186), Rgb(214, 146, 182),
                                     Rgb(250, 186, 164)};
        Colour c = Gradient(sky, 4, y / horizon);
        c = Mix(c, Rgb(176, 84, 160), 0.45 * (x / SceneWidth) * Clamp(1 - y / horizon, 0, 1));
        c = Mix(c, Rgb(255, 250, 240),
                Stars(x, y, 36, 0.35, 1.0, 121) * (1 - Smoothstep(60, 220, y)));
        const double cloud = Smoothstep(0.52, 0.7, FractalNoise(x * 0.003, y * 0.02, 4, 122)) *
                             Smoothstep(120, 220, y) * (1 - Smoothstep(360, 440, y));
        c = Mix(c, Rgb(236, 150, 170), 0.6 * cloud);

        if (y > horizon) {
            const double t = (y - horizon) / (SceneHeight - horizon);
            c = Mix(Rgb(206, 150, 168), Rgb(96, 84, 150), Smoothstep(0, 1, t));
            // The noise changes thirty times faster down than across, which makes long flat
            // streaks on the water.
            const double streak = FractalNoise(x * 0.004, y * 0.12, 3, 123);
            c = Shade(c, 0.16 * (streak - 0.5));
        }

        // The beam sweeps out to the right from the lantern.
        const double lanternX = 236;
        // This is the middle of the lantern room, which spans 190 to 224. It is a plain number, so
        // moving the tower's top means moving it as well.
        const double lanternY = 207;
        // The y difference is reversed so that positive angles point up. The beam is centred at
        // 0.06, which lifts it about 18 units over the first 300.
        const double angle = ArcTangent2(lanternY - y, x - lanternX);
        const double reach = Distance(x, y, lanternX, lanternY);
        // The bell works on the angle, so the beam widens as it goes. It starts a little way from
        // the lamp, fades out by 900, and is cut off to the left of the lantern.
        const double beam = Bell(angle - 0.06, 0.05) * Smoothstep(10, 60, reach) *
                            (1 - Smoothstep(300, 900, reach)) * (x > lanternX ? 1 : 0);
        c = Mix(c, Rgb(255, 244, 200), 0.5 * beam);
        c = Mix(c, Rgb(255, 236, 170), 0.6 * Bell(reach, 30));

        // The headland, falling from the left into the sea.
        const double cliff = 430 + 14 * FractalNoise(x * 0.02, 0, 3, 124) +
                             (x > 330 ? (x - 330) * (x - 330) * 0.004 : 0);
        // The slope is almost level up to x = 330 and then falls as a square: about 20 lower at
        // 400 and 292 lower at 600.
        if (y > cliff) {
            c = Mix(Rgb(112, 88, 120), Rgb(78, 64, 104), Clamp((y - cliff) / 200, 0, 1));
            c = Shade(c, 0.14 * (FractalNoise(x * 0.03, y * 0.03, 4, 125) - 0.5));
            c = Shade(c, 0.25 * (1 - Smoothstep(0, 10, y - cliff)));
        }

        // The tower: white with red bands, round, lit from the right.
        const double base = 440;
        const double top = 232;
        if (y > top && y < base) {
            // The half width grows from 22 at the top to 34 at the base, and the side shading
            // divides by it, so the light follows the taper.
            const double half = Mix(22, 34, (y - top) / (base - top));
            const double dx = x - lanternX;
            if (Absolute(dx) < half) {
                // A red and a white band together are 52 high, so the 208 units of the tower hold
                // exactly four pairs, red at the top and white at the foot.
                const bool red = Fraction((y - top) / 52) < 0.5;
                Colour tower = red ? Rgb(208, 62, 72) : Rgb(244, 238, 238);
                tower = tower * (0.72 + 0.28 * Clamp(0.5 + dx / half * 0.5, 0, 1));
                c = tower;
            }
        }
        // Gallery, lantern room, roof.
        if (Absolute(x - lanternX) < 32 && y > top - 8 && y <= top) {
            c = Rgb(76, 60, 92);
        }
        if (Absolute(x - lanternX) < 18 && y > top - 42 && y <= top - 8) {
            // The room is 36 wide and divides into three panes of 12, each with a dark bar about 2
            // wide on its left.
            c = Fraction((x - lanternX + 18) / 12) < 0.15 ? Rgb(80, 64, 94) : Rgb(255, 232, 148);
        }
        const double roofHeight = (top - 42) - y;
        // The roof is a triangle 26 high that narrows from 24 on each side to a point. Its lower
        // limit includes zero, so it meets the lantern room without a gap.
        if (roofHeight >= 0 && roofHeight < 26 &&
            Absolute(x - lanternX) < 24 * (1 - roofHeight / 26)) {
            c = Rgb(180, 52, 64);
        }
        // The ball's centre is 2 above the tip of the roof and its radius is 4, so the two
        // overlap.
        if (Distance(x, y, lanternX, top - 70) < 4) {
            c = Rgb(180, 52, 64);
        }
        return c;
    };
}

}  // namespace picturegen
