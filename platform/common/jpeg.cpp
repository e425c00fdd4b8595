// TJPEGImage: decodes with libjpeg-turbo straight into 0x00RRGGBB pixels, the
// layout of a 32-bit top-down DIB.
#include "platform/jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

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

}  // namespace

void TJPEGImage::LoadFromStream(TMemoryStream& Stream) {
    const std::int64_t available = Stream.Size() - Stream.Position();
    if (available <= 0)
        throw EInvalidGraphic("JPEG error: no data");
    const unsigned char* data = Stream.Memory() + Stream.Position();
    Stream.Seek(0, TSeekOrigin::soEnd);

    // Objects that live across setjmp are made before it; libjpeg's frames hold no C++ objects.
    std::vector<std::uint32_t> pixels;
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = LeaveDecoder;
    trap.manager.emit_message = IgnoreWarning;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw EInvalidGraphic(String("JPEG error: ") + trap.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(available));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() +
                                                  static_cast<std::size_t>(info.output_scanline) *
                                                          static_cast<std::size_t>(width));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for (auto& pixel : pixels)
        pixel &= 0x00FFFFFFu;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

PixelView TJPEGImage::Pixels() const {
    return PixelView{pixels_.data(), width_, height_, width_};
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    return std::make_unique<TJPEGImage>(*this);
}
