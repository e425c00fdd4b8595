// PNG photos through libpng: every colour type and depth brought to 8-bit RGBA, then laid on
// black (the frame's background) as 0x00RRGGBB. libpng reports errors by longjmp to the one
// place that turns them into a refusal. Its structures are destroyed by a guard, whichever way
// the decode ends (a refusal, or a bad_alloc for the pixels).
#include <csetjmp>
#include <cstring>
#include <string>

#include <png.h>

#include "exif.h"
#include "header_size.h"
#include "photo.h"

namespace photoset {

namespace {

struct Source {
    const std::vector<std::uint8_t>* Bytes;
    std::size_t Position;
    bool Truncated;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->Bytes->size() - source->Position < length) {
        source->Truncated = true;
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(out, source->Bytes->data() + source->Position, length);
    source->Position += length;
}

struct ErrorText {
    char Message[200];
};

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
    auto* text = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->Message, sizeof text->Message, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

/// Whether every chunk up to the end chunk lies within the file. libpng allocates (and clears)
/// a text chunk's stated length before it reads it, so a file of 60 bytes whose text chunk
/// states 1 GB would take 1 GB to find out that it ends early.
bool ChunksFitTheFile(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;  // after the signature
    while (bytes.size() - at >= 12) {
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

/// libpng's structures for one decode, destroyed however the decode ends.
struct Decompressor {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    explicit Decompressor(ErrorText& errorText) {
        Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errorText, Fail, IgnoreWarning);
        if (Png != nullptr)
            Info = png_create_info_struct(Png);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    // Takes null for either.
    ~Decompressor() { png_destroy_read_struct(&Png, &Info, nullptr); }
};

/// Decodes into photo; false when libpng failed. The state lives in the caller, so that
/// nothing is left undefined by libpng's longjmp.
bool Read(png_structp png, png_infop info, Source& source, Photo& photo) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &source, ReadBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    photo.Width = static_cast<int>(png_get_image_width(png, info));
    photo.Height = static_cast<int>(png_get_image_height(png, info));
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif != nullptr)
        photo.Orientation = ExifOrientation(exif, exifSize);
    const auto width = static_cast<std::size_t>(photo.Width);
    photo.Pixels.assign(width * static_cast<std::size_t>(photo.Height), 0);
    // Rows are read as RGBA bytes into the pixels' own memory (interlaced passes fill in
    // what earlier passes left), then laid on black where they stand.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t y = 0; y < static_cast<std::size_t>(photo.Height); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(photo.Pixels.data() + y * width),
                         nullptr);
    }
    for (std::uint32_t& pixel : photo.Pixels) {
        png_byte rgba[4];
        std::memcpy(rgba, &pixel, 4);
        const unsigned alpha = rgba[3];
        const auto onBlack = [alpha](unsigned c) { return (c * alpha + 127) / 255; };
        pixel = onBlack(rgba[0]) << 16 | onBlack(rgba[1]) << 8 | onBlack(rgba[2]);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

Photo DecodePng(const std::vector<std::uint8_t>& bytes) {
    // The header's size, read before libpng (which refuses 0 in its own words).
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (!PngHeaderSize(bytes, width, height))
        throw PhotoRefused(
                "is not a readable PNG: the file ends before the picture does "
                "(truncated?)");
    const std::string sizeProblem = SizeProblem(width, height);
    if (!sizeProblem.empty())
        throw PhotoRefused(sizeProblem);

    if (!ChunksFitTheFile(bytes))
        throw PhotoRefused(
                "is not a readable PNG: the file ends before the picture does "
                "(truncated?)");

    Source source{&bytes, 0, false};
    ErrorText errorText{};
    Photo photo;
    Decompressor decompressor(errorText);
    // Either is null only when there was no memory for it.
    if (decompressor.Png == nullptr || decompressor.Info == nullptr)
        throw PhotoRefused("is too large to decode in the memory there is");
    if (!Read(decompressor.Png, decompressor.Info, source, photo)) {
        if (source.Truncated)
            throw PhotoRefused(
                    "is not a readable PNG: the file ends before the picture does "
                    "(truncated?)");
        if (std::strcmp(errorText.Message, "Out of memory") == 0)
            throw PhotoRefused("is too large to decode in the memory there is");
        throw PhotoRefused(std::string("is not a readable PNG: ") + errorText.Message);
    }
    return photo;
}

}  // namespace photoset
