#include "maker/window/saver_name.h"

#include <cstdint>
#include <vector>

namespace maker {

namespace {

/// The code points of UTF-8 text; false when it is not well-formed UTF-8.
bool DecodeUtf8(const std::string& text, std::vector<std::uint32_t>& codePoints) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80)
            length = 1, value = lead;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2, value = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, value = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4, value = lead & 0x07;
        else
            return false;
        if (i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
            return false;
        codePoints.push_back(value);
        i += length;
    }
    return true;
}

bool IsControl(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

std::string SaverNameProblem(const std::string& name) {
    std::vector<std::uint32_t> characters;
    if (!DecodeUtf8(name, characters))
        return "The name is not valid text.";
    if (characters.empty())
        return "The name is empty: give the saver a name of 1 to " +
               std::to_string(kLongestSaverName) + " characters.";
    if (characters.size() > static_cast<std::size_t>(kLongestSaverName))
        return "The name has " + std::to_string(characters.size()) + " characters, more than " +
               std::to_string(kLongestSaverName) + ".";
    for (const std::uint32_t c : characters) {
        if (IsControl(c))
            return "The name holds a control character (such as a tab or a line break).";
    }
    return "";
}

}  // namespace maker
