// The loader on the simulated machine. No DLL is loaded for real: what is modelled is which
// folders the search covers when a library is loaded by name while the program runs (the theming
// library with its first window, or a system DLL the platform loads itself), so that a test can
// see whether the program's own folder (a download folder, say) was still searched then.
//
// SetDefaultDllDirectories takes the flags Windows takes (the folder of the DLL being loaded, the
// program's folder, the folders added by the program, the system folder, or the default set of
// those three); any other bit, or none, fails with ERROR_INVALID_PARAMETER (87) and changes
// nothing. A machine configured without the search flags (Windows 7 without KB2533623) has no
// SetDefaultDllDirectories or AddDllDirectory in kernel32 (GetProcAddress answers null, and the
// call fails with ERROR_PROC_NOT_FOUND, as the real backend's look-up does), and LoadLibraryExA
// refuses every LOAD_LIBRARY_SEARCH_ flag with ERROR_INVALID_PARAMETER.
//
// LoadLibraryExA: a full path loads that file, from the system folder or the machine's files; a
// name is found (every name is a DLL of the system folder), after a search that covers the
// program's folder unless the flags or the default directories say otherwise, or the program's
// manifest redirects the name (comctl32's version 6). GetProcAddress answers, for any other name
// of a loaded module, an address that must never be called: the simulation runs no DLL's code.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/sim/state.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD kSearchDllLoadDir = 0x00000100;
constexpr DWORD kSearchApplicationDir = 0x00000200;
constexpr DWORD kSearchUserDirs = 0x00000400;
constexpr DWORD kSearchDefaultDirs = 0x00001000;
constexpr DWORD kKnownFlags = kSearchDllLoadDir | kSearchApplicationDir | kSearchUserDirs |
                              LOAD_LIBRARY_SEARCH_SYSTEM32 | kSearchDefaultDirs;

bool ProgramFolderSearched(DWORD flags) {
    return flags == 0 || (flags & (kSearchApplicationDir | kSearchDefaultDirs)) != 0;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The file name of a name or path, in lower case.
std::string ModuleKey(const std::string& nameOrPath) {
    const std::size_t slash = nameOrPath.find_last_of("\\/");
    return Lower(slash == std::string::npos ? nameOrPath : nameOrPath.substr(slash + 1));
}

/// The DLLs every process of the program has loaded before its first line: its imports.
bool Imported(const std::string& key) {
    return key == "kernel32.dll" || key == "user32.dll" || key == "gdi32.dll" ||
           key == "advapi32.dll";
}

/// The functions that came with the search flags.
bool SearchFlagFunction(const char* name) {
    return std::strcmp(name, "SetDefaultDllDirectories") == 0 ||
           std::strcmp(name, "AddDllDirectory") == 0 ||
           std::strcmp(name, "RemoveDllDirectory") == 0;
}

std::string SystemFolder() {
    return sim::State().config.windowsDirectory + "\\system32";
}

HMODULE ModuleHandle(const std::string& key) {
    auto& handles = sim::State().moduleHandles;
    auto found = handles.find(key);
    if (found == handles.end()) {
        found = handles.emplace(key, reinterpret_cast<HMODULE>(sim::NextHandleValue())).first;
    }
    return found->second;
}

std::intptr_t PLATFORM_WINAPI_CALL NeverCalled() {
    std::abort();  // the simulation runs no DLL's code
}

}  // namespace

BOOL SetDefaultDllDirectories(DWORD directoryFlags) {
    auto& s = sim::State();
    const bool accepted = s.config.loaderSearchFlags && directoryFlags != 0 &&
                          (directoryFlags & ~kKnownFlags) == 0;
    s.recorder.dllDirectories.push_back(
            {s.now, directoryFlags, accepted, s.recorder.libraryLoads.size()});
    if (!accepted) {
        s.lastError = s.config.loaderSearchFlags ? ERROR_INVALID_PARAMETER : ERROR_PROC_NOT_FOUND;
        return 0;
    }
    s.defaultDllDirectories = directoryFlags;
    return 1;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr)
        return ModuleHandle("");  // the program's own module
    const std::string key = ModuleKey(moduleName);
    if (!Imported(key) && sim::State().loadedLibraries.count(key) == 0) {
        sim::State().lastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    return ModuleHandle(key);
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE, DWORD flags) {
    auto& s = sim::State();
    const DWORD searchFlags = flags & kKnownFlags;
    if (searchFlags != 0 && !s.config.loaderSearchFlags) {
        s.lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    const std::string name = fileName != nullptr ? fileName : "";
    const std::string key = ModuleKey(name);
    const bool fullPath = name.find('\\') != std::string::npos;
    if (key.empty() ||
        (fullPath && Lower(sim::ParentDirectory(sim::FullPath(name))) != Lower(SystemFolder()) &&
         s.files.count(sim::UpperKey(sim::FullPath(name))) == 0)) {
        s.lastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    if (Imported(key) || !s.loadedLibraries.insert(key).second)
        return ModuleHandle(key);
    bool programFolder = false;
    if (!fullPath && key != "comctl32.dll") {
        programFolder = searchFlags != 0 ? ProgramFolderSearched(searchFlags)
                                         : ProgramFolderSearched(s.defaultDllDirectories);
    }
    s.recorder.libraryLoads.push_back({s.now, name, programFolder, flags});
    return ModuleHandle(key);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    auto& s = sim::State();
    const auto owner = std::find_if(s.moduleHandles.begin(), s.moduleHandles.end(),
                                    [&](const auto& entry) { return entry.second == module; });
    if (owner == s.moduleHandles.end() || procName == nullptr) {
        s.lastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    if (owner->first == "kernel32.dll" && SearchFlagFunction(procName) &&
        !s.config.loaderSearchFlags) {
        s.lastError = ERROR_PROC_NOT_FOUND;
        return nullptr;
    }
    return &NeverCalled;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    const std::string folder = SystemFolder();
    if (buffer == nullptr || size <= folder.size())
        return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}

namespace sim {

void LoadLibraryByName(const std::string& name) {
    auto& s = State();
    if (!s.loadedLibraries.insert(ModuleKey(name)).second)
        return;
    s.recorder.libraryLoads.push_back(
            {s.now, name, ProgramFolderSearched(s.defaultDllDirectories)});
}

}  // namespace sim
