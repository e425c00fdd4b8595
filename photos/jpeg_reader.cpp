// JPEG photos through libjpeg-turbo, straight into 0x00RRGGBB pixels (its BGRX output is that
// layout in memory on the little-endian machines we build on). libjpeg reports errors by
// calling back, so they leave its frames by longjmp to the one place that turns them into a
// refusal. Its structure is destroyed by a guard, whichever way the decode ends (a refusal, or
// a bad_alloc for the pixels).
#include <csetjmp>
#include <cstring>
#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "exif.h"
#include "photo.h"

namespace photoset {

namespace {

struct ErrorState {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
    int Code;
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* state = reinterpret_cast<ErrorState*>(info->err);
    state->Code = info->err->msg_code;
    (*info->err->format_message)(info, state->Message);
    std::longjmp(state->Return, 1);
}

void Warn(j_common_ptr info, int level) {
    // Data that ends early is filled in grey by libjpeg: a damaged file, not a photo.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        Fail(info);
}

std::string Reason(const ErrorState& state) {
    switch (state.Code) {
        case JWRN_JPEG_EOF:
        case JERR_INPUT_EOF:
        case JERR_INPUT_EMPTY:
            return "is not a readable JPEG: the file ends before the picture does (truncated?)";
        case JERR_EMPTY_IMAGE:
            return "has 0 pixels on a side";
        case JERR_OUT_OF_MEMORY:
            return "is too large to decode in the memory there is";
        default:
            return std::string("is not a readable JPEG: ") + state.Message;
    }
}

int OrientationOf(jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return ExifOrientation(marker->data + 6, marker->data_length - 6);
    }
    return 1;
}

/// libjpeg's state for one decode, destroyed however the decode ends.
struct Decompressor {
    jpeg_decompress_struct Info{};
    ErrorState Errors{};
    Decompressor() {
        Info.err = jpeg_std_error(&Errors.Manager);
        Errors.Manager.error_exit = Fail;
        Errors.Manager.emit_message = Warn;
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    // Safe on a structure whose creation failed part-way: it frees only what was made.
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
};

/// Decodes into photo, or sets sizeProblem; false when libjpeg failed. The state lives in the
/// caller, so that nothing is left undefined by the longjmp.
bool Read(Decompressor& decompressor, const std::vector<std::uint8_t>& bytes,
          const SizeCheck& largeEnough, Photo& photo, std::string& sizeProblem) {
    jpeg_decompress_struct& info = decompressor.Info;
    if (setjmp(decompressor.Errors.Return) != 0)
        return false;
    // Created here, where a failure to allocate has a place to return to.
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    sizeProblem = SizeProblem(info.image_width, info.image_height);
    if (!sizeProblem.empty())
        return true;
    photo.Orientation = OrientationOf(info);
    info.out_color_space = JCS_EXT_BGRX;
    if (largeEnough) {
        // The smallest of libjpeg's scales (eighths) that every picture is still scaled down
        // from: the inverse DCT, the colour conversion and the pixels shrink with it.
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
            info.scale_num = eighths;
            info.scale_denom = 8;
            jpeg_calc_output_dimensions(&info);
            if (largeEnough(static_cast<int>(info.output_width),
                            static_cast<int>(info.output_height), photo.Orientation))
                break;
        }
    }
    jpeg_start_decompress(&info);
    photo.Width = static_cast<int>(info.output_width);
    photo.Height = static_cast<int>(info.output_height);
    photo.Pixels.resize(static_cast<std::size_t>(photo.Width) *
                        static_cast<std::size_t>(photo.Height));
    while (info.output_scanline < info.output_height) {
        auto* row = reinterpret_cast<JSAMPLE*>(
                photo.Pixels.data() + static_cast<std::size_t>(info.output_scanline) * photo.Width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

Photo DecodeJpeg(const std::vector<std::uint8_t>& bytes, const SizeCheck& largeEnough) {
    Photo photo;
    std::string sizeProblem;
    {
        Decompressor decompressor;
        if (!Read(decompressor, bytes, largeEnough, photo, sizeProblem))
            throw PhotoRefused(Reason(decompressor.Errors));
    }
    if (!sizeProblem.empty())
        throw PhotoRefused(sizeProblem);
    // BGRX leaves the fourth byte unspecified; the pixels are 0x00RRGGBB.
    for (std::uint32_t& pixel : photo.Pixels)
        pixel &= 0x00FFFFFF;
    return photo;
}

}  // namespace photoset
