// WriteFileReplacing on Windows: a temporary file beside the target, flushed, then moved over
// the target with MoveFileExW (MOVEFILE_REPLACE_EXISTING), which replaces it in one step on
// the same volume. Paths are UTF-8 and go to the wide calls, so any folder name works.
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "saver_maker.h"

namespace photoset {

namespace {

std::wstring Wide(const std::string& utf8) {
    const int length =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string Failure(const std::string& path, DWORD error) {
    return "cannot write \"" + path +
           "\": " + std::system_category().message(static_cast<int>(error)) + " (error " +
           std::to_string(error) + ")";
}

}  // namespace

std::string WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::wstring target = Wide(path);
    const std::wstring temporary = target + L".partial-" + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failure(path, GetLastError());
    DWORD error = 0;
    std::size_t at = 0;
    while (at < bytes.size() && error == 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1U << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, chunk, &written, nullptr) || written == 0)
            error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        at += written;
    }
    if (error == 0 && !FlushFileBuffers(file))
        error = GetLastError();
    CloseHandle(file);
    if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        return Failure(path, error);
    }
    return "";
}

}  // namespace photoset
