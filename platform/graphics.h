// Drawing: canvases over device contexts, bitmaps, pictures and fonts.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"

/// Read access to a graphic's pixels: rows top to bottom, each pixel
/// 0x00RRGGBB (in memory B, G, R, 0, the layout of a 32-bit DIB).
struct PixelView {
    const std::uint32_t* Data = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;  // pixels from one row to the next
    std::uint32_t At(int x, int y) const { return Data[static_cast<std::int64_t>(y) * Stride + x]; }
};

/// A font as a form description gives it; heights are negative character heights at 96 dpi.
struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;
    bool Bold = false;
};

class TGraphic;
struct ScaledCopyName;

/// A drawing surface over a device context. A canvas made on its own does not
/// own its device context; the canvases of forms and bitmaps own theirs.
/// Every canvas starts with a black, solid, one pixel wide pen in copy mode.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    /// The device context the canvas draws on (0 when none).
    HDC Handle() const;
    /// Binds the canvas to a device context that the caller keeps owning.
    void SetHandle(HDC Value);

    /// Sets the pen position; draws nothing.
    void MoveTo(int X, int Y);
    /// Draws a line from the pen position to (X, Y), the end point not painted;
    /// the pen position becomes (X, Y). Drawing outside the surface is clipped.
    void LineTo(int X, int Y);
    /// Copies Source of Canvas onto Dest of this canvas (stretching when the sizes differ);
    /// each rectangle's width and height are Right - Left and Bottom - Top as passed.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    /// Draws Text with its top-left corner at (X, Y) in the canvas's font, on the brush colour.
    void TextOut(int X, int Y, const String& Text);
    /// The width in pixels that TextOut would cover with Text (0 without a device context).
    int TextWidth(const String& Text);
    /// The height in pixels of a line of Text in the canvas's font (0 without a device context).
    int TextHeight(const String& Text);
    /// Fills the rectangle with the brush colour.
    void FillRect(const TRect& Rect);
    /// Draws the graphic scaled to Rect with a good filter; only the part of Rect that lies
    /// on the surface is computed, so a huge or far-off Rect costs no more than the surface.
    void StretchDraw(const TRect& Rect, const TGraphic* Graphic);

    TFont Font;
    TColor BrushColor = clWhite;

    struct Native;  // backend state

private:
    std::unique_ptr<Native> native_;
};

/// Something with pixels: a decoded JPEG picture or a bitmap.
class TGraphic : public TObject {
public:
    TGraphic();
    /// A copy has the same pixels; it keeps no scaled pixels of the original.
    TGraphic(const TGraphic& Other);
    TGraphic& operator=(const TGraphic&) = delete;
    ~TGraphic() override;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The graphic's pixels at its own size.
    virtual PixelView Pixels() const = 0;
    /// A copy of the same kind.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    /// What keeps the pixels alive, for a graphic whose pixels never change; null otherwise.
    virtual std::shared_ptr<const void> UnchangingPixels() const { return nullptr; }
    /// The graphic scaled to Rect by the rule StretchDraw draws with, for the part Area of
    /// Rect's span (both in the same coordinates). The result is kept: asked again for the
    /// same Rect while the graphic's pixels are unchanged, it is copied, not scaled again.
    /// The view lasts until the next call or change of the graphic; empty when Area is not a
    /// part of Rect.
    PixelView ScaledPixels(const TRect& Rect, const TRect& Area) const;
    /// For the backends' block copies: Block of From's pixels has just been copied to the same
    /// place here. The scaled pixels kept here take the same block of From's scaled pixels
    /// (From is scaled once for it), so that a repaint of a picture that takes blocks one by
    /// one stays a copy. Composed so, the pixels next to a block's edge may differ from
    /// scaling the whole picture anew; once every block has come they agree.
    void ComposeScaledBlock(const TGraphic& From, const TRect& Block);

protected:
    /// Shares one kept copy of scaled pixels with Other, after taking Other's pixels. It is
    /// checked against the pixels of whichever graphic uses it, and scaled anew when they
    /// differ, so sharing it is safe; while both have the same pixels, one scaling serves both.
    void ShareScaledPixels(const TGraphic& Other);

private:
    friend class ScaledCopies;
    /// The name under which the process's store of scaled copies keeps this graphic's copy
    /// (platform/common/scaled_copies.h). Graphics with the same pixels share it; the store
    /// holds it weakly, so a copy whose graphics are all gone is never made or shown.
    std::shared_ptr<const ScaledCopyName> copyName_;
};

/// Pixels in memory with a canvas (a device context with the bitmap selected).
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    /// Becomes a copy of the graphic's pixels at the graphic's own size (null: empty).
    void Assign(const TGraphic* Source);
    /// Resizes to Width by Height, keeping the pixels that stay; new pixels are black.
    void SetSize(int Width, int Height);
    /// The bitmap's canvas; its Handle is a device context that copies land in.
    TCanvas* Canvas();

    int Width() const override;
    int Height() const override;
    PixelView Pixels() const override;
    std::unique_ptr<TGraphic> Clone() const override;

    struct Native;  // backend state: pixel storage and its device context

private:
    std::unique_ptr<Native> native_;
};

/// Holds one graphic (or none), and tells its owner when it changes.
class TPicture : public TObject {
public:
    /// The graphic held now, or null.
    TGraphic* Graphic() const { return graphic_.get(); }
    /// Takes a copy of Source (null: holds nothing).
    void Assign(const TGraphic* Source);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    /// Called after every change of the graphic (an image repaints itself then).
    std::function<void()> OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
};
