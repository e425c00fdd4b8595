#include "header_size.h"

#include <cstring>

namespace photoset {

namespace {

std::uint32_t Big16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 8 | bytes[at + 1];
}

std::uint32_t Big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Big16(bytes, at) << 16 | Big16(bytes, at + 2);
}

bool IsFrameHeader(std::uint8_t marker) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool StandsAlone(std::uint8_t marker) {
    // TEM and the restart markers carry no length.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

bool PngHeaderSize(const std::vector<std::uint8_t>& bytes, std::int64_t& width,
                   std::int64_t& height) {
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    width = Big32(bytes, 16);
    height = Big32(bytes, 20);
    return true;
}

bool JpegHeaderSize(const std::vector<std::uint8_t>& bytes, std::int64_t& width,
                    std::int64_t& height) {
    std::size_t at = 2;  // after SOI
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF)
            return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (StandsAlone(marker))
            continue;
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size())  // EOI, SOS
            return false;
        const std::size_t length = Big16(bytes, at);
        if (IsFrameHeader(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > bytes.size())
                return false;
            height = Big16(bytes, at + 3);
            width = Big16(bytes, at + 5);
            return true;
        }
        if (length < 2)
            return false;
        at += length;
    }
    return false;
}

}  // namespace photoset
