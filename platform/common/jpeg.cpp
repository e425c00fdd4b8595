// TJPEGImage: decodes with libjpeg-turbo straight into 0x00RRGGBB pixels, the
// layout of a 32-bit top-down DIB. One picture may be decoded ahead of its use
// (the show does so while it waits for its timer), and scaled ahead as the
// last picture was; the read of the same data then takes those pixels.
#include "platform/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/common/stretch.h"
#include "platform/exceptions.h"

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void LeaveDecoder(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

void IgnoreWarning(j_common_ptr, int) {}

using Pixels = std::shared_ptr<const std::vector<std::uint32_t>>;

/// A decoded picture, or the decoder's message when the data is none it can decode.
struct Decoded {
    Pixels pixels;
    int width = 0;
    int height = 0;
    String problem;
};

Decoded Decode(const unsigned char* data, std::size_t size) {
    // Objects that live across setjmp are made before it; libjpeg's frames hold no C++ objects.
    Decoded result;
    std::vector<std::uint32_t> pixels;
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = LeaveDecoder;
    trap.manager.emit_message = IgnoreWarning;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        result.problem = String("JPEG error: ") + trap.message;
        return result;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    while (info.output_scanline < info.output_height) {
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(info.output_scanline) *
                                                      static_cast<std::size_t>(width);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(line);
        jpeg_read_scanlines(&info, &row, 1);
        // The decoder fills the fourth byte; a DIB's pixels have it 0. Cleared while the row is
        // still in the cache.
        for (int x = 0; x < width; ++x)
            line[x] &= 0x00FFFFFFu;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    result.width = width;
    result.height = height;
    result.pixels = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    return result;
}

/// The picture decoded ahead, with the data it came from; taken by the first read of that data.
struct DecodedAhead {
    std::vector<unsigned char> data;
    std::unique_ptr<TJPEGImage> image;  // scaled too, when a picture of its size was before
};

DecodedAhead& Ahead() {
    static DecodedAhead ahead;
    return ahead;
}

}  // namespace

void DecodeJpegAhead(const TMemoryStream& Stream) {
    const std::int64_t available = Stream.Size() - Stream.Position();
    DecodedAhead& ahead = Ahead();
    ahead = DecodedAhead{};
    if (available <= 0)
        return;
    const unsigned char* data = Stream.Memory() + Stream.Position();
    TMemoryStream own;
    own.Write(data, available);
    own.Seek(0, TSeekOrigin::soBeginning);
    auto image = std::make_unique<TJPEGImage>();
    try {
        image->LoadFromStream(own);
    } catch (const EInvalidGraphic&) {
        return;  // the read that needs it reports the problem
    }
    stretch::ScaleAhead(*image);
    ahead.data.assign(data, data + available);
    ahead.image = std::move(image);
}

void TJPEGImage::LoadFromStream(TMemoryStream& Stream) {
    const std::int64_t available = Stream.Size() - Stream.Position();
    if (available <= 0)
        throw EInvalidGraphic("JPEG error: no data");
    const unsigned char* data = Stream.Memory() + Stream.Position();
    Stream.Seek(0, TSeekOrigin::soEnd);

    DecodedAhead& ahead = Ahead();
    if (ahead.image != nullptr && ahead.data.size() == static_cast<std::size_t>(available) &&
        std::memcmp(ahead.data.data(), data, ahead.data.size()) == 0) {
        width_ = ahead.image->width_;
        height_ = ahead.image->height_;
        pixels_ = ahead.image->pixels_;
        ShareScaledPixels(*ahead.image);
        ahead = DecodedAhead{};
        return;
    }
    Decoded picture = Decode(data, static_cast<std::size_t>(available));
    if (picture.pixels == nullptr)
        throw EInvalidGraphic(picture.problem);
    width_ = picture.width;
    height_ = picture.height;
    pixels_ = std::move(picture.pixels);
}

PixelView TJPEGImage::Pixels() const {
    if (pixels_ == nullptr)
        return PixelView{};
    return PixelView{pixels_->data(), width_, height_, width_};
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    // The same pixels, which never change: the scaled ones kept for them serve the copy too.
    auto copy = std::make_unique<TJPEGImage>(*this);
    copy->ShareScaledPixels(*this);
    return copy;
}
