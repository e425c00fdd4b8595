// TBitmap: a 32-bit top-down DIB section selected into the bitmap's own memory
// device context, so that GDI copies through Canvas()->Handle() land in the
// pixels that Pixels() reads (GDI batching is off, so they are there at once). An empty bitmap has
// a device context with no DIB selected. No palette, no other pixel formats.
#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/win32/native.h"

namespace {

/// A DIB section with its pixel memory.
struct Dib {
    HBITMAP handle = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

/// DIB sections of bitmaps that went away, kept for the next bitmap of the same size:
/// copying a picture into a bitmap again and again (a picture that takes a bitmap's
/// pixels clones it) then reuses memory that is already mapped, where fresh memory
/// can cost more to touch than the copy itself.
class RecycledDibs {
public:
    ~RecycledDibs() {
        for (const Dib& dib : dibs_)
            DeleteObject(dib.handle);
    }
    /// A kept DIB of this size, or none.
    Dib Take(int width, int height) {
        for (auto it = dibs_.begin(); it != dibs_.end(); ++it) {
            if (it->width == width && it->height == height) {
                const Dib dib = *it;
                dibs_.erase(it);
                return dib;
            }
        }
        return Dib{};
    }
    /// Keeps a DIB that no device context has selected; the oldest goes when full.
    void Keep(const Dib& dib) {
        dibs_.push_back(dib);
        if (dibs_.size() > kKept) {
            DeleteObject(dibs_.front().handle);
            dibs_.pop_front();
        }
    }

private:
    static constexpr std::size_t kKept = 2;
    std::deque<Dib> dibs_;
};

RecycledDibs& Recycled() {
    static RecycledDibs dibs;
    return dibs;
}

/// The live bitmaps by their device contexts, for copies between them in memory. The last two
/// found are remembered: a dissolve asks for the same two bitmaps 49152 times.
class BitmapsByDc {
public:
    void Add(HDC dc, TBitmap::Native* bitmap) { bitmaps_[dc] = bitmap; }
    void Remove(HDC dc) {
        bitmaps_.erase(dc);
        recent_[0] = recent_[1] = Entry{};
    }
    TBitmap::Native* Find(HDC dc) {
        for (const Entry& entry : recent_) {
            if (entry.dc == dc && dc != nullptr)
                return entry.bitmap;
        }
        const auto found = bitmaps_.find(dc);
        if (found == bitmaps_.end())
            return nullptr;
        recent_[1] = recent_[0];
        recent_[0] = Entry{dc, found->second};
        return found->second;
    }

private:
    struct Entry {
        HDC dc = nullptr;
        TBitmap::Native* bitmap = nullptr;
    };
    std::unordered_map<HDC, TBitmap::Native*> bitmaps_;
    Entry recent_[2];
};

BitmapsByDc& Bitmaps() {
    static BitmapsByDc bitmaps;
    return bitmaps;
}

}  // namespace

struct TBitmap::Native {
    TBitmap* owner = nullptr;
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ originalBitmap = nullptr;  // the memory DC's own bitmap, selected back at the end
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    TCanvas canvas;

    Native() {
        dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr)
            throw EOutOfResources("Out of system resources");
        canvas.SetHandle(dc);
        Bitmaps().Add(dc, this);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() {
        Bitmaps().Remove(dc);
        canvas.SetHandle(nullptr);
        Replace(0, 0, Start::Black);
        DeleteDC(dc);
    }

    /// What a new DIB holds before its first use.
    enum class Start {
        Black,
        OldPixels,    // the top-left pixels of the old DIB that fit, black elsewhere
        Overwritten,  // anything: the caller writes every pixel next
    };

    /// A new DIB of width by height, or none for an empty size.
    void Replace(int newWidth, int newHeight, Start start) {
        if (newWidth <= 0 || newHeight <= 0) {
            newWidth = 0;
            newHeight = 0;
        }
        Dib created;
        if (newWidth > 0) {
            created = Recycled().Take(newWidth, newHeight);
            if (created.handle == nullptr) {
                BITMAPINFO info = {};
                info.bmiHeader.biSize = sizeof info.bmiHeader;
                info.bmiHeader.biWidth = newWidth;
                info.bmiHeader.biHeight = -newHeight;  // top-down: row 0 first in memory
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                info.bmiHeader.biCompression = BI_RGB;
                void* memory = nullptr;
                created.handle = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
                if (created.handle == nullptr || memory == nullptr) {
                    throw EOutOfResources("Out of system resources");
                }
                created.bits = static_cast<std::uint32_t*>(memory);
                created.width = newWidth;
                created.height = newHeight;
            }
            GdiFlush();
            if (start != Start::Overwritten) {
                std::memset(created.bits, 0,
                            static_cast<std::size_t>(newWidth) *
                                    static_cast<std::size_t>(newHeight) * 4);
            }
            if (start == Start::OldPixels && bits != nullptr) {
                const int rows = std::min(height, newHeight);
                const auto rowBytes = static_cast<std::size_t>(std::min(width, newWidth)) * 4;
                for (int row = 0; row < rows; ++row) {
                    std::memcpy(
                            created.bits + static_cast<std::size_t>(row) *
                                                   static_cast<std::size_t>(newWidth),
                            bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                            rowBytes);
                }
            }
        }
        if (created.handle != nullptr) {
            HGDIOBJ previous = SelectObject(dc, created.handle);
            if (dib == nullptr)
                originalBitmap = previous;
        } else if (dib != nullptr) {
            SelectObject(dc, originalBitmap);
        }
        if (dib != nullptr)
            Recycled().Keep(Dib{dib, bits, width, height});
        dib = created.handle;
        bits = created.bits;
        width = newWidth;
        height = newHeight;
    }
};

TBitmap::TBitmap() : native_(std::make_unique<Native>()) {
    native_->owner = this;
}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TGraphic* Source) {
    if (Source == this)
        return;
    if (Source == nullptr) {
        native_->Replace(0, 0, Native::Start::Black);
        return;
    }
    const PixelView source = Source->Pixels();
    if (source.Data == nullptr || source.Width <= 0 || source.Height <= 0) {
        native_->Replace(0, 0, Native::Start::Black);
        return;
    }
    if (native_->width != source.Width || native_->height != source.Height) {
        native_->Replace(source.Width, source.Height, Native::Start::Overwritten);
    }
    GdiFlush();
    const auto rowBytes = static_cast<std::size_t>(source.Width) * 4;
    for (int row = 0; row < source.Height; ++row) {
        std::memcpy(native_->bits +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(source.Width),
                    source.Data +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(source.Stride),
                    rowBytes);
    }
    ShareScaledPixels(*Source);
}

void TBitmap::SetSize(int Width, int Height) {
    if (Width == native_->width && Height == native_->height)
        return;
    native_->Replace(Width, Height, Native::Start::OldPixels);
}

TCanvas* TBitmap::Canvas() {
    return &native_->canvas;
}

int TBitmap::Width() const {
    return native_->width;
}

int TBitmap::Height() const {
    return native_->height;
}

PixelView TBitmap::Pixels() const {
    // GDI batches nothing (the entry turned batching off): the memory holds every drawing.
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

win32::MemoryPixels win32::BitmapPixelsOf(HDC dc) {
    const TBitmap::Native* bitmap = Bitmaps().Find(dc);
    if (bitmap == nullptr)
        return MemoryPixels{};
    return MemoryPixels{bitmap->bits, bitmap->width, bitmap->height, bitmap->owner};
}
