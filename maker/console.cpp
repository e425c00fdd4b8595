#include "maker/console.h"

#include <windows.h>

namespace maker {

namespace {

/// The handle lines go to: the standard error handle when the starter gave one (redirected
/// output, or a console program's), else the starter's console, attached once.
HANDLE ErrorHandle() {
    static const HANDLE handle = [] {
        HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
        if (given != nullptr && given != INVALID_HANDLE_VALUE)
            return given;
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }();
    return handle;
}

}  // namespace

void WriteLine(const std::string& line) {
    const HANDLE handle = ErrorHandle();
    if (handle == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console takes UTF-16, whatever its code page.
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // A pipe or a file gets the UTF-8 bytes, as photoset writes them.
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace maker
