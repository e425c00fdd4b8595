// TBitmap: a 32-bit top-down DIB section selected into the bitmap's own memory
// device context, so that GDI copies through Canvas()->Handle() land in the
// pixels that Pixels() reads (after GdiFlush). An empty bitmap has a device
// context with no DIB selected. No palette, no other pixel formats.
#include <algorithm>
#include <cstring>

#include "platform/win32/native.h"

struct TBitmap::Native {
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ originalBitmap = nullptr;  // the memory DC's own bitmap, selected back at the end
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    TCanvas canvas;

    Native() {
        dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) throw EOutOfResources("Out of system resources");
        canvas.SetHandle(dc);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() {
        canvas.SetHandle(nullptr);
        if (dib != nullptr) {
            SelectObject(dc, originalBitmap);
            DeleteObject(dib);
        }
        DeleteDC(dc);
    }

    /// A new DIB of width by height, black, or none for an empty size; with keep, the
    /// top-left pixels of the old one that fit are carried over.
    void Replace(int newWidth, int newHeight, bool keep) {
        if (newWidth <= 0 || newHeight <= 0) {
            newWidth = 0;
            newHeight = 0;
        }
        HBITMAP newDib = nullptr;
        std::uint32_t* newBits = nullptr;
        if (newWidth > 0) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = newWidth;
            info.bmiHeader.biHeight = -newHeight;  // top-down: row 0 first in memory
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* memory = nullptr;
            newDib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
            if (newDib == nullptr || memory == nullptr) throw EOutOfResources("Out of system resources");
            newBits = static_cast<std::uint32_t*>(memory);
            std::memset(newBits, 0, static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4);
            if (keep && bits != nullptr) {
                GdiFlush();
                const int rows = std::min(height, newHeight);
                const auto rowBytes = static_cast<std::size_t>(std::min(width, newWidth)) * 4;
                for (int row = 0; row < rows; ++row) {
                    std::memcpy(newBits + static_cast<std::size_t>(row) * static_cast<std::size_t>(newWidth),
                                bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(width), rowBytes);
                }
            }
        }
        if (newDib != nullptr) {
            HGDIOBJ previous = SelectObject(dc, newDib);
            if (dib == nullptr) originalBitmap = previous;
        } else if (dib != nullptr) {
            SelectObject(dc, originalBitmap);
        }
        if (dib != nullptr) DeleteObject(dib);
        dib = newDib;
        bits = newBits;
        width = newWidth;
        height = newHeight;
    }
};

TBitmap::TBitmap() : native_(std::make_unique<Native>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TGraphic* Source) {
    if (Source == this) return;
    if (Source == nullptr) {
        native_->Replace(0, 0, false);
        return;
    }
    const PixelView source = Source->Pixels();
    if (source.Data == nullptr || source.Width <= 0 || source.Height <= 0) {
        native_->Replace(0, 0, false);
        return;
    }
    if (native_->width != source.Width || native_->height != source.Height) {
        native_->Replace(source.Width, source.Height, false);
    }
    GdiFlush();
    const auto rowBytes = static_cast<std::size_t>(source.Width) * 4;
    for (int row = 0; row < source.Height; ++row) {
        std::memcpy(native_->bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(source.Width),
                    source.Data + static_cast<std::size_t>(row) * static_cast<std::size_t>(source.Stride), rowBytes);
    }
}

void TBitmap::SetSize(int Width, int Height) {
    if (Width == native_->width && Height == native_->height) return;
    native_->Replace(Width, Height, true);
}

TCanvas* TBitmap::Canvas() { return &native_->canvas; }

int TBitmap::Width() const { return native_->width; }

int TBitmap::Height() const { return native_->height; }

PixelView TBitmap::Pixels() const {
    GdiFlush();  // drawing queued by GDI reaches the memory first
    PixelView view;
    view.Data = native_->bits;
    view.Width = native_->width;
    view.Height = native_->height;
    view.Stride = native_->width;
    return view;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(this);
    return copy;
}
