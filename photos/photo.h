// A photo as make-saver takes it in: decoded to 0x00RRGGBB pixels as stored in its file,
// with the turn the file says it is to be shown at.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace photoset {

/// Photos above this many pixels are refused before they are decoded: at 4 bytes a pixel,
/// 100 megapixels already take 400 MB (phones' largest photos have about 108 million pixels,
/// and are refused with this message).
constexpr std::int64_t kMaximumPixels = 100'000'000;
/// The memory that one photo's pixels may take, and so what all the photos being decoded at
/// once may take together.
constexpr std::int64_t kDecodeMemoryBytes = kMaximumPixels * 4;
/// Photo files above this size are refused unread: no camera writes one, and what a user names
/// by mistake (a film, a disk image) is not read into memory to find that out.
constexpr std::int64_t kMaximumFileBytes = std::int64_t{1} << 30;

/// Why a photo cannot be used, in words that follow its file name ("is empty").
class PhotoRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Photo {
    int Width = 0;  // as stored
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // rows top to bottom, 0x00RRGGBB
    int Orientation = 1;                // EXIF orientation, 1 to 8 (1: as stored)
};

/// Decodes a photo of a format other than JPEG and PNG (on Windows, the system's codecs);
/// throws PhotoRefused. Where there is none, such files are refused by their format's name.
using OtherFormatReader = std::function<Photo(const std::vector<std::uint8_t>& bytes)>;

/// Whether a photo decoded at width x height (as stored, shown turned by orientation) is large
/// enough for every picture made of it to be scaled down from it. A decoder that can decode at
/// a reduced size (libjpeg's DCT scaling) takes the smallest such size; none: the full size.
using SizeCheck = std::function<bool(int width, int height, int orientation)>;

/// The reason these first bytes of a file are no JPEG or PNG we take, or "".
std::string FormatProblem(const std::vector<std::uint8_t>& header);
/// Decodes a JPEG or PNG file of these bytes (told apart by their content, not their name),
/// or another format by otherFormats where given; throws PhotoRefused.
Photo DecodePhoto(const std::vector<std::uint8_t>& bytes, const SizeCheck& largeEnough = {},
                  const OtherFormatReader& otherFormats = {});
/// Reads and decodes the file at its full size; throws PhotoRefused.
Photo ReadPhoto(const std::string& path, const OtherFormatReader& otherFormats = {});

/// A photo file opened and its first bytes looked at, the rest not yet read: only a regular
/// file of at most kMaximumFileBytes, starting as a JPEG or PNG does (or any that is not empty,
/// given a reader of other formats), gets this far.
class PhotoFile {
public:
    /// Throws PhotoRefused.
    explicit PhotoFile(const std::string& path, OtherFormatReader otherFormats = {});
    /// What decoding it will take at most: the file's bytes and, where its header tells the
    /// size, its pixels at 4 bytes each (the most allowed where it does not).
    std::int64_t MemoryNeeded() const { return memoryNeeded_; }
    /// Reads the rest and decodes it, at the smallest size largeEnough takes where the format
    /// allows; throws PhotoRefused.
    Photo Decode(const SizeCheck& largeEnough = {});

private:
    /// Reads up to count more bytes; false at the end of the file. Throws PhotoRefused.
    bool ReadMore(std::size_t count);

    OtherFormatReader otherFormats_;
    std::ifstream file_;
    std::vector<std::uint8_t> bytes_;  // read so far
    std::int64_t size_ = 0;            // as the file system tells it
    std::int64_t memoryNeeded_ = 0;
};

/// The reason a file of this size and these dimensions is refused as too large, or "".
std::string SizeProblem(std::int64_t width, std::int64_t height);

// One decoder per format, over the project's libraries. Only JPEG can decode at a reduced size.
Photo DecodeJpeg(const std::vector<std::uint8_t>& bytes, const SizeCheck& largeEnough = {});
Photo DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace photoset
