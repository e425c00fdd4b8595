// The loader's search for DLLs loaded by name, on the simulated machine. No
// DLL is loaded for real: what is modelled is which folders the search covers
// when Windows loads a library for the program while it runs (the theming
// library with its first window), so that a test can see whether the
// program's own folder (a download folder, say) was still searched then.
//
// SetDefaultDllDirectories takes the flags Windows takes (the folder of the
// DLL being loaded, the program's folder, the folders added by the program,
// the system folder, or the default set of those three); any other bit, or
// none, fails with ERROR_INVALID_PARAMETER (87) and changes nothing.
#include "platform/sim/state.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD kErrorInvalidParameter = 87;
constexpr DWORD kSearchDllLoadDir = 0x00000100;
constexpr DWORD kSearchApplicationDir = 0x00000200;
constexpr DWORD kSearchUserDirs = 0x00000400;
constexpr DWORD kSearchDefaultDirs = 0x00001000;
constexpr DWORD kKnownFlags = kSearchDllLoadDir | kSearchApplicationDir | kSearchUserDirs |
                              LOAD_LIBRARY_SEARCH_SYSTEM32 | kSearchDefaultDirs;

bool ProgramFolderSearched(DWORD flags) {
    return flags == 0 || (flags & (kSearchApplicationDir | kSearchDefaultDirs)) != 0;
}

}  // namespace

BOOL SetDefaultDllDirectories(DWORD directoryFlags) {
    auto& s = sim::State();
    const bool accepted = directoryFlags != 0 && (directoryFlags & ~kKnownFlags) == 0;
    s.recorder.dllDirectories.push_back(
            {s.now, directoryFlags, accepted, s.recorder.libraryLoads.size()});
    if (!accepted) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    s.defaultDllDirectories = directoryFlags;
    return 1;
}

namespace sim {

void LoadLibraryByName(const std::string& name) {
    auto& s = State();
    if (!s.loadedLibraries.insert(name).second)
        return;
    s.recorder.libraryLoads.push_back(
            {s.now, name, ProgramFolderSearched(s.defaultDllDirectories)});
}

}  // namespace sim
