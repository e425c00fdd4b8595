#include "jpeg_file.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace picturegen {

namespace {

// The generator has no use for recovery: report and stop (libjpeg's own
// handler would too, but without saying who failed).
[[noreturn]] void StopOnJpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "picturegen: libjpeg: %s\n", message);
    std::exit(1);
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = StopOnJpegError;
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // YCbCr, 2x2 luma sampling, JFIF header
    jpeg_set_quality(&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    info.optimize_coding = TRUE;
    // The integer DCT gives the same coefficients with and without SIMD.
    info.dct_method = JDCT_ISLOW;

    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(image.Width) * 3;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.Pixels.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Image DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = StopOnJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Image image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    const auto stride = static_cast<std::size_t>(image.Width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPLE* row = image.Pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

}  // namespace picturegen
