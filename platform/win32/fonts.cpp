// GDI fonts for font descriptions, one per distinct description, made on first
// use and kept for the process's life; and the RGB values of colours, system
// colours resolved. Fonts are not scaled here: the form scales their heights.
#include <map>
#include <tuple>

#include "platform/win32/native.h"

namespace {

using FontKey = std::tuple<String, int, int, bool>;  // name, height, character set, bold

}  // namespace

HFONT win32::FontHandle(const TFont& font) {
    static std::map<FontKey, HFONT> fonts;
    const FontKey key{font.Name, font.Height, font.Charset, font.Bold};
    const auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    HFONT handle =
            CreateFontA(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                        static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
    if (handle == nullptr)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace(key, handle);
    return handle;
}

COLORREF win32::ColorRef(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u)
        return GetSysColor(static_cast<int>(value & 0xFFu));
    return static_cast<COLORREF>(value & 0x00FFFFFFu);
}
