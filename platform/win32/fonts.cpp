// GDI fonts for font descriptions, one per distinct description, made on first
// use and kept for the process's life; the program's texts as the wide GDI
// calls take them, and their sizes; and the RGB values of colours, system
// colours resolved. Fonts are not scaled here: the form scales their heights.
#include <algorithm>
#include <map>
#include <string>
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

std::wstring win32::WideText(const String& text) {
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(wideLength, 0)), L'\0');
    if (wideLength > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength);
    return wide;
}

SIZE win32::TextExtent(HDC dc, const TFont& font, const String& text) {
    SIZE size = {0, 0};
    if (dc == nullptr)
        return size;
    HGDIOBJ previousFont = SelectObject(dc, FontHandle(font));
    const std::wstring wide = WideText(text.empty() ? String(" ") : text);
    GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
    if (text.empty())
        size.cx = 0;  // the height of a line, the width of nothing
    SelectObject(dc, previousFont);
    return size;
}

COLORREF win32::ColorRef(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u)
        return GetSysColor(static_cast<int>(value & 0xFFu));
    return static_cast<COLORREF>(value & 0x00FFFFFFu);
}
