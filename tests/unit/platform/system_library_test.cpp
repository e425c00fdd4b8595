// The system DLLs the platform loads while the program runs (winmm for the show's pauses,
// shell32 for the installer's request for rights, comctl32 for windows with controls), on
// loaders with and without the search flags: never from the program's folder, and loaded on a
// Windows 7 that lacks update KB2533623 as on any other.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/system_library.h"
#include "platform/sim/test_support.h"
#include "platform/winapi.h"

namespace {

struct LoaderCase {
    const char* what;
    bool searchFlags;
    const char* dll;
    SystemLibraryKind kind;
    // What the loader was asked for, with which flags.
    const char* asked;
    DWORD flags;
};

class SystemLibrary : public sim::MachineTest {
protected:
    void StartMachine(bool searchFlags) {
        sim::MachineConfig config;
        config.exePath = "C:\\Downloads\\Install.exe";  // a folder where anything may lie
        config.loaderSearchFlags = searchFlags;
        m.Reset(config);
    }
};

TEST_F(SystemLibrary, ComesFromTheSystemFolderWithAndWithoutTheSearchFlags) {
    constexpr auto folder = SystemLibraryKind::InSystemFolder;
    constexpr auto manifest = SystemLibraryKind::RedirectedByManifest;
    const LoaderCase cases[] = {
            {"winmm with the flags", true, "winmm.dll", folder, "winmm.dll",
             LOAD_LIBRARY_SEARCH_SYSTEM32},
            {"shell32 with the flags", true, "shell32.dll", folder, "shell32.dll",
             LOAD_LIBRARY_SEARCH_SYSTEM32},
            {"comctl32 with the flags", true, "comctl32.dll", manifest, "comctl32.dll",
             LOAD_LIBRARY_SEARCH_SYSTEM32},
            {"winmm without them: its full path", false, "winmm.dll", folder,
             "C:\\Windows\\system32\\winmm.dll", LOAD_WITH_ALTERED_SEARCH_PATH},
            {"shell32 without them: its full path", false, "shell32.dll", folder,
             "C:\\Windows\\system32\\shell32.dll", LOAD_WITH_ALTERED_SEARCH_PATH},
            {"comctl32 without them: by name, which the manifest redirects to version 6", false,
             "comctl32.dll", manifest, "comctl32.dll", 0},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartMachine(c.searchFlags);
        ASSERT_EQ(LoaderTakesSearchFlags(), c.searchFlags);
        const HMODULE module = LoadSystemLibrary(c.dll, c.kind);
        ASSERT_NE(module, nullptr) << "error " << GetLastError();
        EXPECT_EQ(GetModuleHandleA(c.dll), module);
        const auto& loads = m.recorder().libraryLoads;
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].name, c.asked);
        EXPECT_EQ(loads[0].flags, c.flags);
        EXPECT_FALSE(loads[0].programFolderSearched);

        // Loaded once: a second request finds it.
        EXPECT_EQ(LoadSystemLibrary(c.dll, c.kind), module);
        EXPECT_EQ(m.recorder().libraryLoads.size(), 1u);
    }
}

// The loader without update KB2533623, as the choice above relies on it: no
// SetDefaultDllDirectories or AddDllDirectory, and the search flags refused with
// ERROR_INVALID_PARAMETER, so that a load by name with LOAD_LIBRARY_SEARCH_SYSTEM32 fails there.
TEST_F(SystemLibrary, ALoaderWithoutTheUpdateRefusesTheSearchFlags) {
    StartMachine(false);
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    EXPECT_EQ(GetProcAddress(kernel32, "SetDefaultDllDirectories"), nullptr);
    EXPECT_EQ(GetProcAddress(kernel32, "AddDllDirectory"), nullptr);
    EXPECT_NE(GetProcAddress(kernel32, "CreateSemaphoreA"), nullptr);
    EXPECT_EQ(LoadLibraryExA("winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32));
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetModuleHandleA("winmm.dll"), nullptr);
    EXPECT_TRUE(m.recorder().libraryLoads.empty());

    // A name without the flags is looked for in the program's folder first: what a full path
    // avoids.
    ASSERT_NE(LoadLibraryExA("winmm.dll", nullptr, 0), nullptr);
    ASSERT_EQ(m.recorder().libraryLoads.size(), 1u);
    EXPECT_TRUE(m.recorder().libraryLoads[0].programFolderSearched);
}

TEST_F(SystemLibrary, AFullPathOutsideTheSystemFolderLoadsOnlyWhatIsThere) {
    StartMachine(false);
    EXPECT_EQ(LoadLibraryExA("C:\\Downloads\\winmm.dll", nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    m.AddFile("C:\\Downloads\\winmm.dll", {'M', 'Z'});
    EXPECT_NE(LoadLibraryExA("C:\\Downloads\\winmm.dll", nullptr, 0), nullptr);
}

TEST_F(SystemLibrary, TheSystemFolderIsTheWindowsFoldersSystem32) {
    StartMachine(true);
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    EXPECT_EQ(std::string(folder, length), "C:\\Windows\\system32");
    char small[4] = {};
    EXPECT_EQ(GetSystemDirectoryA(small, sizeof small), length + 1);  // the size it needs
}

}  // namespace
