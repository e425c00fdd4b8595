// The system's own DLLs that the platform loads while the program runs, taken from the system
// folder alone on every Windows the program supports.
#pragma once

#include "platform/wintypes.h"

/// How a system DLL is asked for.
enum class SystemLibraryKind {
    /// From the system folder.
    InSystemFolder,
    /// Named by the program's manifest (comctl32's version 6): the loader's side-by-side
    /// redirection finds it by name before it looks in any folder, and a full path would bypass
    /// that redirection and load the system folder's older version instead.
    RedirectedByManifest,
};

/// The system DLL of that file name ("winmm.dll"), loaded now unless it is loaded already; null
/// when it cannot be (GetLastError says why). Where the loader knows the search flags (Windows 8
/// and later, Windows 7 and Vista with update KB2533623) only the system folder is searched; on a
/// loader without them the DLL is loaded by its full path in the system folder.
HMODULE LoadSystemLibrary(const char* dll,
                          SystemLibraryKind kind = SystemLibraryKind::InSystemFolder);

/// Whether the process's loader takes LoadLibraryExA's LOAD_LIBRARY_SEARCH_ flags: they came with
/// the functions SetDefaultDllDirectories and AddDllDirectory, and kernel32 exports those exactly
/// where the flags are known.
bool LoaderTakesSearchFlags();
