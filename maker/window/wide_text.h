// UTF-8, the text of the window's own code, to and from the wide characters of Win32.
#pragma once

#include <string>

namespace maker {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace maker
