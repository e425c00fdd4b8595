// Loading a system DLL by name with LOAD_LIBRARY_SEARCH_SYSTEM32 keeps a planted copy beside
// the program (an installer often runs from a download folder) out of the process. Windows 7 and
// Vista without update KB2533623 do not know the flag: LoadLibraryExA fails with
// ERROR_INVALID_PARAMETER there, whatever the DLL. They get the DLL's full path in the system
// folder instead, which loads that file and no other, with LOAD_WITH_ALTERED_SEARCH_PATH so that
// what it imports is also looked for beside it first.
#include "platform/common/system_library.h"

#include <string>

#include "platform/winapi.h"

bool LoaderTakesSearchFlags() {
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    return kernel32 != nullptr && GetProcAddress(kernel32, "AddDllDirectory") != nullptr;
}

HMODULE LoadSystemLibrary(const char* dll, SystemLibraryKind kind) {
    if (const HMODULE loaded = GetModuleHandleA(dll))
        return loaded;
    if (LoaderTakesSearchFlags())
        return LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (kind == SystemLibraryKind::RedirectedByManifest)
        return LoadLibraryExA(dll, nullptr, 0);
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;  // GetLastError says why
    const std::string path = std::string(folder, length) + "\\" + dll;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
