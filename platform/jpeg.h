// JPEG pictures, decoded with libjpeg-turbo in every backend, so that the
// simulation and Windows see the same pixels.
#pragma once

#include <vector>

#include "platform/classes.h"
#include "platform/graphics.h"

/// A JPEG picture, decoded when it is read.
class TJPEGImage : public TGraphic {
public:
    /// Reads and decodes the JPEG data from the stream's position to its end;
    /// raises EInvalidGraphic when the data is not a JPEG picture it can decode.
    void LoadFromStream(TMemoryStream& Stream);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelView Pixels() const override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
