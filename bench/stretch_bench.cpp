// The stretch rule's cost on the real backend: a 1024 by 768 picture drawn scaled onto a
// 1920 by 1080 bitmap with TCanvas::StretchDraw, when the picture has changed since it was last
// drawn (scaled anew) and when it has not (the kept scaled pixels copied). Prints the median of
// several runs of each on standard output, one line per measure ending in its figure.
#include <cstdio>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/graphics.h"

namespace {

constexpr int kRuns = 9;
constexpr int kSourceWidth = 1024;
constexpr int kSourceHeight = 768;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

/// A picture with detail in every channel, so that no pass can skip work.
void Paint(TBitmap& picture) {
    picture.SetSize(kSourceWidth, kSourceHeight);
    TCanvas* canvas = picture.Canvas();
    for (int y = 0; y < kSourceHeight; ++y) {
        canvas->BrushColor = static_cast<TColor>(((y * 7) & 0xFF) | ((y & 0xFF) << 8));
        canvas->FillRect(Rect(0, y, kSourceWidth, y + 1));
    }
    for (int x = 0; x < kSourceWidth; x += 3) {
        canvas->BrushColor = static_cast<TColor>((x & 0xFF) << 16);
        canvas->FillRect(Rect(x, 0, x + 1, kSourceHeight));
    }
}

}  // namespace

int main() {
    TBitmap picture;
    Paint(picture);
    TBitmap screen;
    screen.SetSize(kScreenWidth, kScreenHeight);
    TCanvas* target = screen.Canvas();
    const TRect whole = Rect(0, 0, kScreenWidth, kScreenHeight);

    std::vector<double> scaled;
    std::vector<double> unchanged;
    for (int run = 0; run < kRuns; ++run) {
        // One changed pixel: the picture is scaled anew.
        picture.Canvas()->BrushColor = static_cast<TColor>(run);
        picture.Canvas()->FillRect(Rect(run, 0, run + 1, 1));
        scaled.push_back(bench::MillisecondsOf([&] { target->StretchDraw(whole, &picture); }));
        unchanged.push_back(bench::MillisecondsOf([&] { target->StretchDraw(whole, &picture); }));
    }
    std::printf("stretch %dx%d to %dx%d %.1f ms\n", kSourceWidth, kSourceHeight, kScreenWidth,
                kScreenHeight, bench::Median(scaled));
    std::printf("stretch repaint unchanged %dx%d %.1f ms\n", kScreenWidth, kScreenHeight,
                bench::Median(unchanged));
    return 0;
}
