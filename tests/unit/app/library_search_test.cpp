// Where the DLLs that Windows loads for the program by name are looked for:
// every start restricts the search to the system folder before anything it
// does can load one, so a DLL left beside the program (in a download folder,
// say) is never loaded, in whichever mode the program runs.
#include <gtest/gtest.h>

#include <functional>

#include "support/program_test.h"

namespace {

struct StartCase {
    const char* name;
    const char* exePath;
    const char* commandLine;
    bool loadsLibraries;  // the mode shows a window, which brings Windows' theming
};

using LibrarySearch = ProgramTest;

TEST_F(LibrarySearch, EveryStartSearchesTheSystemFolderAloneBeforeItsFirstLoad) {
    const StartCase cases[] = {
            {"installer from a download folder", "C:\\Downloads\\Install.exe", "Install.exe", true},
            {"the show", "C:\\Windows\\quorlix1.scr", "quorlix1.scr /s", true},
            {"the settings", "C:\\Windows\\quorlix1.scr", "quorlix1.scr /c", true},
            {"a preview whose host is no window", "C:\\Windows\\quorlix1.scr",
             "quorlix1.scr /p 12345", false},
            {"a preview with no handle: the error box", "C:\\Windows\\quorlix1.scr",
             "quorlix1.scr /p abc", true},
            {"the copy started with administrator rights", "C:\\Downloads\\Install.exe",
             "Install.exe /machine-steps", false},
            {"no mode at all", "C:\\Windows\\quorlix1.scr", "quorlix1.scr", false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAs(c.exePath, c.commandLine);
        CloseWindowsAsTheyShow();
        RunProgram();

        const auto& restrictions = machine.recorder().dllDirectories;
        ASSERT_EQ(restrictions.size(), 1u);
        EXPECT_EQ(restrictions[0].flags, LOAD_LIBRARY_SEARCH_SYSTEM32);
        EXPECT_TRUE(restrictions[0].accepted);
        EXPECT_EQ(restrictions[0].libraryLoadsBefore, 0u) << "a DLL was loaded before";
        const auto& loads = machine.recorder().libraryLoads;
        EXPECT_EQ(!loads.empty(), c.loadsLibraries);
        for (const sim::LibraryLoadRecord& load : loads) {
            EXPECT_FALSE(load.programFolderSearched)
                    << load.name << " was looked for in the program's folder";
        }
    }
}

// The machine's loader, as the test above relies on it: without the restriction the theming
// library is looked for in the program's folder first, and flags Windows does not know change
// nothing.
TEST_F(LibrarySearch, TheStandardSearchBeginsInTheProgramsFolder) {
    CloseWindowsAsTheyShow();
    const int exitCode = machine.RunProgram(std::function<void()>([] {
        EXPECT_FALSE(SetDefaultDllDirectories(0));
        EXPECT_FALSE(SetDefaultDllDirectories(0x00010000));
        Application->CreateForm(Settings::Form3);
        Application->Run();
    }));
    EXPECT_EQ(exitCode, 0);
    const auto& loads = machine.recorder().libraryLoads;
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "uxtheme.dll");
    EXPECT_TRUE(loads[0].programFolderSearched);
}

}  // namespace
