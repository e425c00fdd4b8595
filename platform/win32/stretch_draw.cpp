// TCanvas::StretchDraw: a graphic's pixels (a 32-bit top-down DIB in memory)
// drawn scaled to a rectangle with GDI's stretch (filtering when reducing), or
// copied pixel for pixel when the sizes agree. Only the part of the rectangle inside the device
// context's clip box is computed: the visible destination is mapped back to
// the source pixels it needs, so a huge or far-off rectangle costs no more than
// the surface and GDI never sees coordinates near its 27-bit limit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/native.h"

namespace {

// Destinations handed to GDI stay well inside its 27-bit coordinate space.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 26;
// How far a destination handed to GDI may reach beyond the visible part.
constexpr std::int64_t kOverreach = 4096;

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

/// Copies width by height pixels, starting at column sourceX of the given first row,
/// to (x, y). The rows handed to GDI are exactly the copied rows, so that the source's
/// vertical origin (which GDI reads differently for top-down images) cannot matter.
void CopyPixels(HDC dc, int x, int y, int width, int height, const std::uint32_t* firstRow,
                int stride, int sourceX) {
    const BITMAPINFO info = TopDownInfo(stride, height);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), sourceX, 0,
                      0, static_cast<UINT>(height), firstRow, &info, DIB_RGB_COLORS);
}

/// One axis of the mapping: the destination [start, start + length) shows source
/// pixels [0, sourceLength).
struct Axis {
    std::int64_t start;
    std::int64_t length;
    int sourceLength;

    /// Where source coordinate s lands (exact at both ends).
    std::int64_t DestinationOf(int s) const {
        if (s >= sourceLength)
            return start + length;
        return start +
               std::llround(static_cast<double>(s) * static_cast<double>(length) / sourceLength);
    }
    /// The first source pixel that [from, to) of the destination needs, with one
    /// pixel of margin for the filter, and the end of that range.
    void SourceRange(std::int64_t from, std::int64_t to, int& first, int& end) const {
        const double scale = static_cast<double>(sourceLength) / static_cast<double>(length);
        const double lowest = std::floor(static_cast<double>(from - start) * scale) - 1;
        const double highest = std::ceil(static_cast<double>(to - start) * scale) + 1;
        first = static_cast<int>(std::clamp(lowest, 0.0, static_cast<double>(sourceLength)));
        end = static_cast<int>(std::clamp(highest, 0.0, static_cast<double>(sourceLength)));
    }
    /// The source pixel nearest to the centre of destination pixel d.
    int NearestSource(std::int64_t d) const {
        const double s =
                (static_cast<double>(d - start) + 0.5) * sourceLength / static_cast<double>(length);
        return static_cast<int>(
                std::clamp(std::floor(s), 0.0, static_cast<double>(sourceLength - 1)));
    }
};

bool WithinLimits(std::int64_t value) {
    return value > -kCoordinateLimit && value < kCoordinateLimit;
}

/// Splits [from, to) of the destination into runs that show one source pixel each.
std::vector<std::pair<LONG, int>> Runs(const Axis& axis, LONG from, LONG to) {
    std::vector<std::pair<LONG, int>> runs;  // start of each run, and its source pixel
    for (LONG d = from; d < to; ++d) {
        const int source = axis.NearestSource(d);
        if (runs.empty() || runs.back().second != source)
            runs.emplace_back(d, source);
    }
    return runs;
}

/// For magnifications so large that one source pixel covers about the whole surface:
/// each source pixel in view is one filled rectangle (nearest pixel), computed here.
void DrawMagnified(HDC dc, const PixelView& pixels, const Axis& x, const Axis& y,
                   const RECT& visible) {
    const auto columns = Runs(x, visible.left, visible.right);
    const auto rows = Runs(y, visible.top, visible.bottom);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const LONG bottom = row + 1 < rows.size() ? rows[row + 1].first : visible.bottom;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const LONG right =
                    column + 1 < columns.size() ? columns[column + 1].first : visible.right;
            const std::uint32_t pixel = pixels.At(columns[column].second, rows[row].second);
            HBRUSH brush =
                    CreateSolidBrush(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
            if (brush == nullptr)
                continue;
            const RECT area = {columns[column].first, rows[row].first, right, bottom};
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        }
    }
}

}  // namespace

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic) {
    HDC dc = native_->dc;
    if (dc == nullptr || Graphic == nullptr)
        return;
    const PixelView pixels = Graphic->Pixels();
    if (pixels.Data == nullptr || pixels.Width <= 0 || pixels.Height <= 0)
        return;
    const Axis x{Rect.Left, static_cast<std::int64_t>(Rect.Right) - Rect.Left, pixels.Width};
    const Axis y{Rect.Top, static_cast<std::int64_t>(Rect.Bottom) - Rect.Top, pixels.Height};
    if (x.length <= 0 || y.length <= 0)
        return;

    RECT clip;
    if (GetClipBox(dc, &clip) <= NULLREGION)
        return;  // nothing visible, or no surface
    const RECT visible = {
            static_cast<LONG>(std::max<std::int64_t>(x.start, clip.left)),
            static_cast<LONG>(std::max<std::int64_t>(y.start, clip.top)),
            static_cast<LONG>(std::min<std::int64_t>(x.start + x.length, clip.right)),
            static_cast<LONG>(std::min<std::int64_t>(y.start + y.length, clip.bottom)),
    };
    if (visible.left >= visible.right || visible.top >= visible.bottom)
        return;

    if (x.length == pixels.Width && y.length == pixels.Height) {
        const auto sourceX = static_cast<int>(visible.left - x.start);
        const auto sourceY = static_cast<int>(visible.top - y.start);
        CopyPixels(dc, visible.left, visible.top, visible.right - visible.left,
                   visible.bottom - visible.top,
                   pixels.Data + static_cast<std::int64_t>(sourceY) * pixels.Stride, pixels.Stride,
                   sourceX);
        return;
    }

    int sourceLeft = 0;
    int sourceRight = 0;
    int sourceTop = 0;
    int sourceBottom = 0;
    x.SourceRange(visible.left, visible.right, sourceLeft, sourceRight);
    y.SourceRange(visible.top, visible.bottom, sourceTop, sourceBottom);
    if (sourceLeft >= sourceRight || sourceTop >= sourceBottom)
        return;
    const std::int64_t left = x.DestinationOf(sourceLeft);
    const std::int64_t right = x.DestinationOf(sourceRight);
    const std::int64_t top = y.DestinationOf(sourceTop);
    const std::int64_t bottom = y.DestinationOf(sourceBottom);
    const bool reasonable = WithinLimits(left) && WithinLimits(right) && WithinLimits(top) &&
                            WithinLimits(bottom) &&
                            right - left <= (visible.right - visible.left) + kOverreach &&
                            bottom - top <= (visible.bottom - visible.top) + kOverreach;
    if (!reasonable) {
        DrawMagnified(dc, pixels, x, y, visible);
        return;
    }

    // The filtering stretch where it matters most, in reductions; enlargements, where it
    // costs many times as much (about 80 ms for 1024x768 to 1920x1080 under Wine), with
    // the plain colour stretch.
    const bool enlarging = x.length > pixels.Width || y.length > pixels.Height;
    SetStretchBltMode(dc, enlarging ? COLORONCOLOR : HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const int rows = sourceBottom - sourceTop;
    const BITMAPINFO info = TopDownInfo(pixels.Stride, rows);
    StretchDIBits(dc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top), sourceLeft, 0, sourceRight - sourceLeft, rows,
                  pixels.Data + static_cast<std::int64_t>(sourceTop) * pixels.Stride, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}
