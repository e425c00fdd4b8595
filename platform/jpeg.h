// JPEG pictures, decoded with libjpeg-turbo in every backend, so that the
// simulation and Windows see the same pixels.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes.h"
#include "platform/graphics.h"

/// A JPEG picture, decoded when it is read. Its pixels never change, so copies share them, and
/// the scaled pixels kept for them.
class TJPEGImage : public TGraphic {
public:
    /// Reads and decodes the JPEG data from the stream's position to its end;
    /// raises EInvalidGraphic when the data is not a JPEG picture it can decode.
    void LoadFromStream(TMemoryStream& Stream);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelView Pixels() const override;
    std::unique_ptr<TGraphic> Clone() const override;
    std::shared_ptr<const void> UnchangingPixels() const override { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels_;
};

/// Decodes the JPEG data from the stream's position to its end ahead of its use: the next
/// TJPEGImage::LoadFromStream of the same data takes these pixels instead of decoding again,
/// with their scaled copy where a picture of the same size was last drawn for the first time
/// (StretchDraw).
/// Only a hint: data that cannot be decoded is left for that read to report.
void DecodeJpegAhead(const TMemoryStream& Stream);
