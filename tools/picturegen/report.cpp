/*
 * Reduces each finished image to one record of figures, then prints or judges a list of such
 * records. Measure is the step that reads pixels; PrintReport and CheckPictures work from its
 * records alone, so neither depends on the other having run. Colours are compared by their
 * straight-line distance in RGB, both between the corners of one picture and between the means of
 * two. The pairwise rules see just the list they are given, so all pictures must be passed in one
 * call.
 */
#include "report.h"

#include "maths.h"

namespace picturegen {

namespace {

constexpr int EdgeDepth = 2;
// Serves two tests: Measure counts a pixel as dark below this sum, while CheckPictures also
// rejects an edge sum equal to it.
constexpr int MinimumEdgeSum = 90;
constexpr double MinimumMeanDistance = 30;
constexpr double MinimumCornerDistance = 20;

// The area must not be zero, because the sum is divided by it. Measure passes sixteenths of the
// image, so an image needs at least 16 pixels each way.
Colour MeanOf(const Image& image, int left, int top, int width, int height) {
    Colour sum;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            sum = sum + image.At(x, y);
        }
    }
    return sum * (1.0 / (static_cast<double>(width) * height));
}

double ColourDistance(Colour a, Colour b) {
    const double r = a.R - b.R;
    const double g = a.G - b.G;
    const double b2 = a.B - b.B;
    return SquareRoot(r * r + g * g + b2 * b2);
}

// In the order in which Measure fills Corners; CheckPictures uses one index for both arrays.
const char* const cornerNames[] = {"top left", "top right", "bottom left", "bottom right"};

}  // namespace

PictureStatistics Measure(const std::string& name, const Image& image, std::size_t bytes) {
    PictureStatistics s;
    s.Name = name;
    s.Width = image.Width;
    s.Height = image.Height;
    s.Bytes = bytes;
    s.Mean = MeanOf(image, 0, 0, image.Width, image.Height);
    // Integer division: a 1024 by 768 image gives corners of 64 by 48 pixels.
    const int cw = image.Width / 16;
    const int ch = image.Height / 16;
    s.Corners[0] = MeanOf(image, 0, 0, cw, ch);
    s.Corners[1] = MeanOf(image, image.Width - cw, 0, cw, ch);
    s.Corners[2] = MeanOf(image, 0, image.Height - ch, cw, ch);
    s.Corners[3] = MeanOf(image, image.Width - cw, image.Height - ch, cw, ch);
    // The largest sum when channels stop at 255, so that the first darker edge pixel replaces it.
    s.DarkestEdgeSum = 3 * 255;
    int dark = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const Colour c = image.At(x, y);
            // The fraction is dropped, so a sum of 89.9 becomes 89 and counts as dark, while 90.7
            // becomes 90 and does not.
            const auto sum = static_cast<int>(c.R + c.G + c.B);
            dark += sum < MinimumEdgeSum ? 1 : 0;
            const bool edge = x < EdgeDepth || y < EdgeDepth || x >= image.Width - EdgeDepth ||
                              y >= image.Height - EdgeDepth;
            if (edge && sum < s.DarkestEdgeSum) {
                s.DarkestEdgeSum = sum;
            }
        }
    }
    s.DarkShare = static_cast<double>(dark) / (static_cast<double>(image.Width) * image.Height);
    return s;
}

void PrintReport(const std::vector<PictureStatistics>& pictures, std::FILE* out) {
    std::fprintf(out, "%-4s %9s %7s  %-13s %-13s %-13s %-13s %-13s %5s %6s\n", "name", "size",
                 "bytes", "mean RGB", "top left", "top right", "bottom left", "bottom right",
                 "edge", "dark%");
    std::size_t total = 0;
    for (const PictureStatistics& s : pictures) {
        std::fprintf(out, "%-4s %4dx%-4d %7zu ", s.Name.c_str(), s.Width, s.Height, s.Bytes);
        const Colour columns[] = {s.Mean, s.Corners[0], s.Corners[1], s.Corners[2], s.Corners[3]};
        for (const Colour& c : columns) {
            std::fprintf(out, " %3.0f,%3.0f,%3.0f  ", c.R, c.G, c.B);
        }
        std::fprintf(out, "%4d %6.2f\n", s.DarkestEdgeSum, 100 * s.DarkShare);
        total += s.Bytes;
    }
    // Far above the largest RGB distance, about 442, so the first pair is taken. With fewer than
    // two pictures it stays unused.
    double closest = 1e9;
    std::string pair;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const double d = ColourDistance(pictures[i].Mean, pictures[j].Mean);
            if (d < closest) {
                closest = d;
                pair = pictures[i].Name + " and " + pictures[j].Name;
            }
        }
    }
    std::fprintf(out, "total %zu bytes", total);
    if (pictures.size() > 1) {
        std::fprintf(out, "; closest mean colours: %s, %.1f apart", pair.c_str(), closest);
    }
    std::fprintf(out, "\n");
}

// Carries on after a failure so that one run lists all broken rules. An empty list passes.
bool CheckPictures(const std::vector<PictureStatistics>& pictures, std::FILE* out) {
    bool good = true;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureStatistics& s = pictures[i];
        if (s.DarkestEdgeSum <= MinimumEdgeSum) {
            std::fprintf(out, "picturegen: %s: an edge pixel is dark (R+G+B = %d)\n",
                         s.Name.c_str(), s.DarkestEdgeSum);
            good = false;
        }
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                if (ColourDistance(s.Corners[a], s.Corners[b]) <= MinimumCornerDistance) {
                    std::fprintf(out, "picturegen: %s: %s and %s corners look alike (%.1f apart)\n",
                                 s.Name.c_str(), cornerNames[a], cornerNames[b],
                                 ColourDistance(s.Corners[a], s.Corners[b]));
                    good = false;
                }
            }
        }
        // Starting after i compares each pair once. Means of (100, 100, 100) and (117, 117, 117)
        // are 29.4 apart and fail; with 118 they are 31.2 apart and pass.
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const double d = ColourDistance(s.Mean, pictures[j].Mean);
            if (d <= MinimumMeanDistance) {
                std::fprintf(out, "picturegen: %s and %s have close mean colours (%.1f apart)\n",
                             s.Name.c_str(), pictures[j].Name.c_str(), d);
                good = false;
            }
        }
    }
    return good;
}

}  // namespace picturegen
