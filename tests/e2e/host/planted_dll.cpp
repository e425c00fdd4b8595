// A DLL that only tells that it was loaded: when a process loads it, it writes
// the file planted-dll-loaded.txt beside itself, naming the process, and then
// refuses to stay (DllMain returns FALSE), so the process goes on without it.
// The end-to-end tests leave it beside the program under the name of a system
// DLL that Windows loads by name while the program runs.
#include <windows.h>

#include <cwchar>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t marker[MAX_PATH + 32] = {};
    const DWORD length = GetModuleFileNameW(self, marker, MAX_PATH);
    wchar_t* slash = std::wcsrchr(marker, L'\\');
    if (length == 0 || slash == nullptr)
        return FALSE;
    std::wcscpy(slash + 1, L"planted-dll-loaded.txt");
    HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        wchar_t process[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, process, MAX_PATH);
        DWORD written = 0;
        WriteFile(file, process, static_cast<DWORD>(std::wcslen(process) * sizeof(wchar_t)),
                  &written, nullptr);
        CloseHandle(file);
    }
    return FALSE;
}
