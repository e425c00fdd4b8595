// Tells the formats apart by their first bytes and refuses what is no photo of ours, naming
// the formats people most often mistake for one. A file is looked at before it is read: only a
// regular file of a sensible size is opened, and only its first bytes are read before its
// format (and, where the header has it, its size) is known to be one we take.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "header_size.h"
#include "photo.h"

namespace photoset {

namespace {

/// What is read before the format is decided: the PNG header and, for most JPEGs, the segments
/// up to the frame header that tells the size.
constexpr std::size_t kHeaderBytes = 64 * 1024;
/// The rest is read in pieces of this size, so that a file growing while it is read is still
/// refused at the limit.
constexpr std::size_t kPieceBytes = 4 * 1024 * 1024;

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    return StartsWith(bytes, 0, "\x89PNG\r\n\x1a\n");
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

std::string Megabytes(std::int64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

std::string TooLargeFile() {
    return "is too large: more than " + Megabytes(kMaximumFileBytes) +
           ", which no photo takes (it was not read)";
}

}  // namespace

std::string SizeProblem(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return "has 0 pixels on a side (" + std::to_string(width) + " x " + std::to_string(height) +
               ")";
    // Divided rather than multiplied: a damaged header's sides may be near 2^32 or beyond.
    if (width > kMaximumPixels / height)
        return "is too large: " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than the limit of " + std::to_string(kMaximumPixels / 1'000'000) +
               " megapixels (decoding it would take more than " +
               std::to_string(kDecodeMemoryBytes / 1'000'000) + " MB)";
    return "";
}

std::string FormatProblem(const std::vector<std::uint8_t>& header) {
    if (header.empty())
        return "is empty";
    if (IsJpeg(header) || IsPng(header))
        return "";
    const std::string other = OtherFormat(header);
    return "is not a JPEG or PNG file" + (other.empty() ? "" : " (it is " + other + ")");
}

Photo DecodePhoto(const std::vector<std::uint8_t>& bytes, const SizeCheck& largeEnough,
                  const OtherFormatReader& otherFormats) {
    const std::string problem = FormatProblem(bytes);
    if (!problem.empty() && (bytes.empty() || !otherFormats))
        throw PhotoRefused(problem);
    try {
        if (IsJpeg(bytes))
            return DecodeJpeg(bytes, largeEnough);
        return IsPng(bytes) ? DecodePng(bytes) : otherFormats(bytes);
    } catch (const std::bad_alloc&) {
        throw PhotoRefused("is too large to decode in the memory there is");
    }
}

PhotoFile::PhotoFile(const std::string& path, OtherFormatReader otherFormats)
    : otherFormats_(std::move(otherFormats)) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Paths are UTF-8 on every system (u8path: Windows would read a narrow path in its code page).
    const fs::path file = fs::u8path(path);
    const fs::file_status status = fs::status(file, error);
    if (error)
        throw PhotoRefused("cannot be read: " + error.message());
    if (fs::is_directory(status))
        throw PhotoRefused("is a folder: give one folder alone, or photo files");
    // A pipe or a device would be read for ever, or wait for a writer.
    if (!fs::is_regular_file(status))
        throw PhotoRefused("is not a regular file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        throw PhotoRefused("cannot be read: " + error.message());
    if (size > static_cast<std::uintmax_t>(kMaximumFileBytes))
        throw PhotoRefused(TooLargeFile());
    size_ = static_cast<std::int64_t>(size);

    errno = 0;
    file_.open(file, std::ios::binary);
    if (!file_)
        throw PhotoRefused(std::string("cannot be read: ") +
                           (errno != 0 ? std::strerror(errno) : "it cannot be opened"));
    ReadMore(kHeaderBytes);
    const std::string problem = FormatProblem(bytes_);
    if (!problem.empty() && (bytes_.empty() || !otherFormats_))
        throw PhotoRefused(problem);

    // Another format's size is its reader's to tell: it is decoded as if of the largest size.
    std::int64_t width = 0;
    std::int64_t height = 0;
    const bool sized = IsPng(bytes_)    ? PngHeaderSize(bytes_, width, height)
                       : IsJpeg(bytes_) ? JpegHeaderSize(bytes_, width, height)
                                        : false;
    if (sized) {
        const std::string sizeProblem = SizeProblem(width, height);
        if (!sizeProblem.empty())
            throw PhotoRefused(sizeProblem);
    }
    const std::int64_t pixels = sized ? width * height : kMaximumPixels;
    memoryNeeded_ =
            std::max<std::int64_t>(size_, static_cast<std::int64_t>(bytes_.size())) + pixels * 4;
}

bool PhotoFile::ReadMore(std::size_t count) {
    const std::size_t before = bytes_.size();
    bytes_.resize(before + count);
    errno = 0;
    // A read error leaves the stream bad (the library's own exception stays inside read).
    file_.read(reinterpret_cast<char*>(bytes_.data() + before),
               static_cast<std::streamsize>(count));
    const auto got = static_cast<std::size_t>(file_.gcount());
    bytes_.resize(before + got);
    if (file_.bad())
        throw PhotoRefused(
                std::string("cannot be read: ") +
                (errno != 0 ? std::strerror(errno) : "the file system reports an error"));
    return got == count;
}

Photo PhotoFile::Decode(const SizeCheck& largeEnough) {
    try {
        bytes_.reserve(static_cast<std::size_t>(size_));
        // What the file system told, then on to the end: a file may grow, and some (as the
        // kernel's own) tell a size of 0.
        while (ReadMore(kPieceBytes)) {
            if (bytes_.size() > static_cast<std::size_t>(kMaximumFileBytes))
                throw PhotoRefused(TooLargeFile());
        }
        if (bytes_.size() > static_cast<std::size_t>(kMaximumFileBytes))
            throw PhotoRefused(TooLargeFile());
    } catch (const std::bad_alloc&) {
        throw PhotoRefused("is too large to read into the memory there is");
    }
    file_.close();
    return DecodePhoto(bytes_, largeEnough, otherFormats_);
}

Photo ReadPhoto(const std::string& path, const OtherFormatReader& otherFormats) {
    PhotoFile file(path, otherFormats);
    return file.Decode();
}

}  // namespace photoset
