// Tells the formats apart by their first bytes and refuses what is no photo of ours, naming
// the formats people most often mistake for one.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "photo.h"

namespace photoset {

namespace {

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

/// The name of a picture format people might take for a photo of ours, or "".
std::string OtherFormat(const std::vector<std::uint8_t>& bytes) {
    if (StartsWith(bytes, 0, "GIF8"))
        return "a GIF picture";
    if (StartsWith(bytes, 0, "BM"))
        return "a BMP picture";
    if (StartsWith(bytes, 0, "II*") || StartsWith(bytes, 0, "MM"))
        return "a TIFF picture";
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WEBP"))
        return "a WebP picture";
    if (StartsWith(bytes, 4, "ftyp"))
        return "a HEIF or other ISO media file";
    return "";
}

}  // namespace

std::string SizeProblem(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return "has 0 pixels on a side (" + std::to_string(width) + " x " + std::to_string(height) +
               ")";
    if (width * height > kMaximumPixels)
        return "is too large: " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than the limit of " + std::to_string(kMaximumPixels / 1'000'000) +
               " megapixels (decoding it would take more than " +
               std::to_string(kMaximumPixels * 4 / 1'000'000) + " MB)";
    return "";
}

Photo DecodePhoto(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        throw PhotoRefused("is empty");
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return DecodeJpeg(bytes);
    if (StartsWith(bytes, 0, "\x89PNG\r\n\x1a\n"))
        return DecodePng(bytes);
    const std::string other = OtherFormat(bytes);
    throw PhotoRefused("is not a JPEG or PNG file" +
                       (other.empty() ? "" : " (it is " + other + ")"));
}

Photo ReadPhoto(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PhotoRefused(std::string("cannot be read: ") + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad())
        throw PhotoRefused("cannot be read");
    return DecodePhoto(bytes);
}

}  // namespace photoset
