// The system DLLs the platform loads while the program runs: found in the system folder, with
// the functions the platform takes from them, and loaded once.
#include <gtest/gtest.h>

#include "platform/common/system_library.h"
#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

class SystemLibraries : public contract::ContractTest {};

TEST_F(SystemLibraries, LoadFromTheSystemFolderWithTheirFunctions) {
    struct Case {
        const char* dll;
        SystemLibraryKind kind;
        const char* function;
    };
    const Case cases[] = {
            {"winmm.dll", SystemLibraryKind::InSystemFolder, "timeBeginPeriod"},
            {"shell32.dll", SystemLibraryKind::InSystemFolder, "ShellExecuteExA"},
            {"shcore.dll", SystemLibraryKind::InSystemFolder, "GetDpiForMonitor"},
            {"comctl32.dll", SystemLibraryKind::RedirectedByManifest, "SetWindowSubclass"},
    };
    // Every Windows the program runs on here (Wine 8, the simulation's default) has the flags.
    EXPECT_TRUE(LoaderTakesSearchFlags());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dll);
        const HMODULE module = LoadSystemLibrary(c.dll, c.kind);
        ASSERT_NE(module, nullptr) << "error " << GetLastError();
        EXPECT_NE(GetProcAddress(module, c.function), nullptr);
        EXPECT_EQ(GetModuleHandleA(c.dll), module);
        EXPECT_EQ(LoadSystemLibrary(c.dll, c.kind), module);
    }
}

TEST_F(SystemLibraries, ADllThatIsNotThereIsNotLoaded) {
    EXPECT_EQ(LoadLibraryExA("C:\\no such folder\\winmm.dll", nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
