// Pixel operations of the simulated machine on surfaces: fills, lines, block
// copies, stretched copies, placed pixels and text drawn as boxes.
// Everything is clipped to the surface and computes only the visible part, so
// huge or inverted rectangles cost no more than the surface and never crash.
// No real fonts: text is a row of character cells (see DrawTextBoxes).
#include <algorithm>
#include <cstdlib>

#include "platform/sim/state.h"

namespace sim {

void PixelBuffer::Reset(int newWidth, int newHeight, std::uint32_t fill) {
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

TRect Intersect(const TRect& a, const TRect& b) {
    return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom));
}

bool IsEmpty(const TRect& r) {
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

TRect Union(const TRect& a, const TRect& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

TRect Offset(const TRect& r, int dx, int dy) {
    return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

bool Contains(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

std::uint32_t ColourToPixel(TColor colour) {
    const auto value = static_cast<std::uint32_t>(colour);
    if ((value & 0x80000000u) != 0) {
        switch (value & 0xFF) {
            case 5:
                return 0xFFFFFF;  // window background
            case 8:
                return 0x000000;  // window text
            case 15:
                return 0xD4D0C8;  // button face
            case 16:
                return 0x808080;  // button shadow
            case 18:
                return 0x000000;  // button text
            default:
                return 0x000000;
        }
    }
    const std::uint32_t red = value & 0xFF;
    const std::uint32_t green = (value >> 8) & 0xFF;
    const std::uint32_t blue = (value >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

namespace {

/// A normalised rectangle from two corners that may be in any order, in 64 bits.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

Span Normalised(std::int64_t start, std::int64_t extent) {
    return extent >= 0 ? Span{start, start + extent} : Span{start + extent, start};
}

/// The part of [begin, end) inside [low, high), as ints.
bool ClipSpan(Span span, int low, int high, int& from, int& to) {
    const std::int64_t a = std::max<std::int64_t>(span.begin, low);
    const std::int64_t b = std::min<std::int64_t>(span.end, high);
    if (a >= b)
        return false;
    from = static_cast<int>(a);
    to = static_cast<int>(b);
    return true;
}

std::uint32_t* PixelAt(const Surface& s, int x, int y) {
    return s.buffer->Row(y + s.originY) + (x + s.originX);
}

}  // namespace

void FillArea(const Surface& surface, const TRect& area, std::uint32_t colour) {
    if (!surface.Usable())
        return;
    const TRect r = Intersect(area, surface.clip);
    if (IsEmpty(r))
        return;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::fill(PixelAt(surface, r.Left, y), PixelAt(surface, r.Left, y) + (r.Right - r.Left),
                  colour);
    }
}

void DrawLine(const Surface& surface, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    if (!surface.Usable())
        return;
    // Step t = 0 .. n - 1 along the major axis; the minor coordinate is the exact one rounded
    // half up: minor0 + sign * floor((2 t |dminor| + n) / (2 n)). The step t = n, the end point,
    // is not painted. Only the steps whose major coordinate lies in the clip are visited.
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0)
        return;
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t minorSign = minorDelta < 0 ? -1 : 1;
    const std::int64_t minorAbs = std::llabs(minorDelta);
    const std::int64_t low = xMajor ? surface.clip.Left : surface.clip.Top;
    const std::int64_t high = xMajor ? surface.clip.Right : surface.clip.Bottom;  // exclusive
    // Steps whose major coordinate majorStart + majorSign * t lies in [low, high).
    std::int64_t tFrom = 0;
    std::int64_t tTo = n - 1;
    if (majorSign > 0) {
        tFrom = std::max(tFrom, low - majorStart);
        tTo = std::min(tTo, high - 1 - majorStart);
    } else {
        tFrom = std::max(tFrom, majorStart - (high - 1));
        tTo = std::min(tTo, majorStart - low);
    }
    if (tFrom > tTo)
        return;
    // floor((2 t a + n) / (2 n)) = q + (2 r >= n) where t a = q n + r; t a < 2^64 for 32-bit
    // coordinates. q and r are found once, then stepped (a <= n, so r wraps at most once a step).
    const auto un = static_cast<std::uint64_t>(n);
    const auto ua = static_cast<std::uint64_t>(minorAbs);
    const std::uint64_t first = static_cast<std::uint64_t>(tFrom) * ua;
    std::uint64_t q = first / un;
    std::uint64_t r = first % un;
    for (std::int64_t t = tFrom; t <= tTo; ++t) {
        if (t > tFrom) {
            r += ua;
            if (r >= un) {
                r -= un;
                ++q;
            }
        }
        const std::int64_t major = majorStart + majorSign * t;
        const auto step = static_cast<std::int64_t>(q + (2 * r >= un ? 1 : 0));
        const std::int64_t minor = minorStart + minorSign * step;
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (x < surface.clip.Left || x >= surface.clip.Right || y < surface.clip.Top ||
            y >= surface.clip.Bottom) {
            continue;
        }
        *PixelAt(surface, static_cast<int>(x), static_cast<int>(y)) = colour;
    }
}

void CopyBlock(const Surface& dest, int x, int y, int width, int height, const Surface& source,
               int sourceX, int sourceY) {
    if (!dest.Usable() || !source.Usable() || width <= 0 || height <= 0)
        return;
    // Destination columns whose source column lies inside the source clip, and likewise rows.
    const std::int64_t shiftX = static_cast<std::int64_t>(sourceX) - x;
    const std::int64_t shiftY = static_cast<std::int64_t>(sourceY) - y;
    int x0, x1, y0, y1;
    if (!ClipSpan({x, static_cast<std::int64_t>(x) + width}, dest.clip.Left, dest.clip.Right, x0,
                  x1))
        return;
    if (!ClipSpan({y, static_cast<std::int64_t>(y) + height}, dest.clip.Top, dest.clip.Bottom, y0,
                  y1))
        return;
    int sx0, sx1, sy0, sy1;
    if (!ClipSpan({x0 + shiftX, x1 + shiftX}, source.clip.Left, source.clip.Right, sx0, sx1))
        return;
    if (!ClipSpan({y0 + shiftY, y1 + shiftY}, source.clip.Top, source.clip.Bottom, sy0, sy1))
        return;
    const int columns = sx1 - sx0;
    const int destX = static_cast<int>(sx0 - shiftX);
    // Within one buffer, rows go in the order that reads each before it is overwritten, and
    // each row through a copy (std::copy cannot overlap backwards).
    const bool sameBuffer = dest.buffer == source.buffer;
    const bool downwards = !(sameBuffer && shiftY < 0);
    std::vector<std::uint32_t> row(sameBuffer ? static_cast<std::size_t>(columns) : 0);
    for (int i = 0; i < sy1 - sy0; ++i) {
        const int sy = downwards ? sy0 + i : sy1 - 1 - i;
        const std::uint32_t* from = PixelAt(source, sx0, sy);
        std::uint32_t* to = PixelAt(dest, destX, static_cast<int>(sy - shiftY));
        if (sameBuffer) {
            std::copy(from, from + columns, row.begin());
            std::copy(row.begin(), row.end(), to);
        } else {
            std::copy(from, from + columns, to);
        }
    }
}

void StretchCopy(const Surface& dest, const TRect& destRect, const Surface& source,
                 const TRect& sourceRect) {
    if (!dest.Usable() || !source.Usable())
        return;
    const std::int64_t dw = static_cast<std::int64_t>(destRect.Right) - destRect.Left;
    const std::int64_t dh = static_cast<std::int64_t>(destRect.Bottom) - destRect.Top;
    const std::int64_t sw = static_cast<std::int64_t>(sourceRect.Right) - sourceRect.Left;
    const std::int64_t sh = static_cast<std::int64_t>(sourceRect.Bottom) - sourceRect.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    const Span dx = Normalised(destRect.Left, dw);
    const Span dy = Normalised(destRect.Top, dh);
    const Span sx = Normalised(sourceRect.Left, sw);
    const Span sy = Normalised(sourceRect.Top, sh);
    const bool mirrorX = (dw < 0) != (sw < 0);
    const bool mirrorY = (dh < 0) != (sh < 0);
    int x0, x1, y0, y1;
    if (!ClipSpan(dx, dest.clip.Left, dest.clip.Right, x0, x1))
        return;
    if (!ClipSpan(dy, dest.clip.Top, dest.clip.Bottom, y0, y1))
        return;
    const std::int64_t dwAbs = dx.end - dx.begin, dhAbs = dy.end - dy.begin;
    const std::int64_t swAbs = sx.end - sx.begin, shAbs = sy.end - sy.begin;
    // The source of destination index i is the source pixel under its centre.
    const auto sourceIndex = [](std::int64_t i, std::int64_t d, std::int64_t s, bool mirror) {
        std::int64_t j = ((2 * i + 1) * s) / (2 * d);
        return mirror ? s - 1 - j : j;
    };
    std::vector<std::int64_t> columns(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        columns[static_cast<std::size_t>(x - x0)] =
                sx.begin + sourceIndex(x - dx.begin, dwAbs, swAbs, mirrorX);
    }
    // The source may be the destination's own buffer: read from a copy of the rows needed.
    const bool sameBuffer = dest.buffer == source.buffer;
    std::vector<std::uint32_t> sourceRow;
    std::vector<std::uint32_t> outRow(static_cast<std::size_t>(x1 - x0));
    std::vector<std::vector<std::uint32_t>> rows;
    std::vector<std::int64_t> rowSource(static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        rowSource[static_cast<std::size_t>(y - y0)] =
                sy.begin + sourceIndex(y - dy.begin, dhAbs, shAbs, mirrorY);
    }
    if (sameBuffer) {
        rows.resize(rowSource.size());
        for (std::size_t r = 0; r < rowSource.size(); ++r) {
            const std::int64_t s = rowSource[r];
            if (s < source.clip.Top || s >= source.clip.Bottom)
                continue;
            const std::uint32_t* from = PixelAt(source, source.clip.Left, static_cast<int>(s));
            rows[r].assign(from, from + (source.clip.Right - source.clip.Left));
        }
    }
    for (int y = y0; y < y1; ++y) {
        const std::size_t r = static_cast<std::size_t>(y - y0);
        const std::int64_t s = rowSource[r];
        if (s < source.clip.Top || s >= source.clip.Bottom)
            continue;
        std::uint32_t* to = PixelAt(dest, x0, y);
        for (int x = x0; x < x1; ++x) {
            const std::int64_t c = columns[static_cast<std::size_t>(x - x0)];
            if (c < source.clip.Left || c >= source.clip.Right)
                continue;
            to[x - x0] = sameBuffer ? rows[r][static_cast<std::size_t>(c - source.clip.Left)]
                                    : *PixelAt(source, static_cast<int>(c), static_cast<int>(s));
        }
    }
}

void CopyPixels(const Surface& dest, int x, int y, const PixelView& pixels) {
    if (!dest.Usable() || pixels.Data == nullptr)
        return;
    int x0, x1, y0, y1;
    if (!ClipSpan({x, static_cast<std::int64_t>(x) + pixels.Width}, dest.clip.Left, dest.clip.Right,
                  x0, x1) ||
        !ClipSpan({y, static_cast<std::int64_t>(y) + pixels.Height}, dest.clip.Top,
                  dest.clip.Bottom, y0, y1))
        return;
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* from =
                pixels.Data + static_cast<std::int64_t>(row - y) * pixels.Stride + (x0 - x);
        std::copy(from, from + (x1 - x0), PixelAt(dest, x0, row));
    }
}

int TextCellHeight(int fontHeight) {
    return std::max(1, std::abs(fontHeight));
}

int TextCellWidth(int fontHeight) {
    return std::max(1, (TextCellHeight(fontHeight) + 1) / 2);
}

TRect DrawTextBoxes(const Surface& surface, int x, int y, const std::string& text, int fontHeight,
                    std::uint32_t fontColour, std::uint32_t brushColour) {
    const int cellWidth = TextCellWidth(fontHeight);
    const int cellHeight = TextCellHeight(fontHeight);
    const std::int64_t right =
            static_cast<std::int64_t>(x) + cellWidth * static_cast<std::int64_t>(text.size());
    const TRect box = Rect(x, y, static_cast<int>(std::min<std::int64_t>(right, 0x7FFFFFFF)),
                           static_cast<int>(std::min<std::int64_t>(
                                   static_cast<std::int64_t>(y) + cellHeight, 0x7FFFFFFF)));
    FillArea(surface, box, brushColour);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        const std::int64_t left =
                static_cast<std::int64_t>(x) + cellWidth * static_cast<std::int64_t>(i);
        if (left > 0x7FFFFFFF - cellWidth)
            break;
        const int l = static_cast<int>(left);
        const TRect glyph = cellWidth > 2 && cellHeight > 2
                                    ? Rect(l + 1, y + 1, l + cellWidth - 1, y + cellHeight - 1)
                                    : Rect(l, y, l + cellWidth, y + cellHeight);
        FillArea(surface, glyph, fontColour);
    }
    return box;
}

}  // namespace sim
