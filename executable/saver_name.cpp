#include "executable/saver_name.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace executable {

namespace {

/// The code points of valid UTF-8 (no surrogates, no overlong forms), or false.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& points) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        if (byte < 0x80) {
            point = byte;
        } else if ((byte & 0xe0) == 0xc0) {
            extra = 1, point = byte & 0x1f, smallest = 0x80;
        } else if ((byte & 0xf0) == 0xe0) {
            extra = 2, point = byte & 0x0f, smallest = 0x800;
        } else if ((byte & 0xf8) == 0xf0) {
            extra = 3, point = byte & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i <= static_cast<std::size_t>(extra) && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3f);
        }
        if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool IsControl(char32_t point) {
    return point < 0x20 || (point >= 0x7f && point <= 0x9f);
}

}  // namespace

std::string NameProblem(const std::string& name) {
    std::vector<char32_t> points;
    if (!DecodeUtf8(name, points))
        return "the name is not valid UTF-8 text";
    if (points.empty())
        return "the name is empty";
    if (points.size() > static_cast<std::size_t>(kMaximumNameLength))
        return "the name has " + std::to_string(points.size()) + " characters, more than " +
               std::to_string(kMaximumNameLength);
    for (const char32_t point : points) {
        if (IsControl(point))
            return "the name holds a control character (U+" + [&] {
                char code[8];
                std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(point));
                return std::string(code);
            }() + ")";
    }
    return "";
}

std::u16string NameInUtf16(const std::string& name) {
    std::vector<char32_t> points;
    DecodeUtf8(name, points);
    std::u16string units;
    for (const char32_t point : points) {
        if (point < 0x10000) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            units.push_back(static_cast<char16_t>(0xd800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + ((point - 0x10000) & 0x3ff)));
        }
    }
    return units;
}

}  // namespace executable
