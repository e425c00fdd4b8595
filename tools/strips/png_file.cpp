// PNG: the signature, then the chunks IHDR (colour type 3, 8 bits), PLTE,
// one IDAT (every row with filter 0, which suits palette pictures) and IEND.
#include "png_file.h"

#include <zlib.h>

#include <stdexcept>

namespace strips {

namespace {

// Most significant byte first, as PNG wants: 300 (0x12C) goes out as 00 00 01 2C.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, so an empty IEND has length 0 and takes 12 bytes in all.
void PutChunk(std::vector<std::uint8_t>& out, const char type[5],
              const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, because the inserts below may reallocate the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the four type letters and the data, but not the length before them.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// Needs at least width * height entries in frame.indices, row after row without padding; the copy
// below does not check this.
std::vector<std::uint8_t> EncodePng(const IndexedFrame& frame) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(frame.width));
    PutBigEndian(header, static_cast<std::uint32_t>(frame.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // depth, palette, deflate, filters, no interlace
    PutChunk(out, "IHDR", header);

    std::vector<std::uint8_t> palette;
    // Red, green, blue from the low 24 bits, top byte dropped: 0x336699 gives 33 66 99. Order
    // matters, since pixels refer to entries by position.
    for (std::uint32_t colour : frame.palette)
        palette.insert(palette.end(),
                       {static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    PutChunk(out, "PLTE", palette);

    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(frame.width + 1) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        // Each row starts with its filter type, hence the width + 1 above.
        rows.push_back(0);
        const auto row = frame.indices.begin() + static_cast<long>(y) * frame.width;
        rows.insert(rows.end(), row, row + frame.width);
    }
    // Holds the buffer's capacity going into compress2 and the actual compressed length coming
    // out, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the picture");
    compressed.resize(size);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace strips
