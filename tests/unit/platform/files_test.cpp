// Installation calls over the machine's files: the configured Windows and current directories,
// folders that refuse writes, the ini model, SystemParametersInfoA's screen-saver switch. What
// the file calls promise is pinned by the contract tests (tests/contract/files_test.cpp), on
// both backends.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

constexpr DWORD kPathNotFound = 3;
constexpr DWORD kFileExists = 80;

class Files : public platform_test::PlatformTest {};

TEST_F(Files, GetWindowsDirectoryCopiesTheConfiguredPath) {
    char buffer[261];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\Windows");
    char small[5] = "abc";
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11u);  // the size it needs
    EXPECT_STREQ(small, "abc");
}

struct CopyCase {
    const char* what;
    std::function<void(sim::Machine&)> setUp;
    const char* source;
    const char* target;
    BOOL failIfExists;
    bool copied;
    DWORD error;
};

TEST_F(Files, CopyFileResolvesRelativeSourcesAndReportsErrors) {
    const std::vector<std::uint8_t> install = {'M', 'Z', 1, 2, 3};
    const CopyCase cases[] = {
            {"relative source from the current directory", [](sim::Machine&) {}, "Install.exe",
             "C:\\Windows\\quorlix1.scr", 0, true, 0},
            {"names ignore case", [](sim::Machine&) {}, "INSTALL.EXE", "c:\\windows\\QUORLIX1.SCR",
             0, true, 0},
            {"doubled separator", [](sim::Machine&) {}, "Install.exe",
             "C:\\Windows\\\\quorlix1.scr", 0, true, 0},
            {"missing source", [](sim::Machine& m) { m.RemoveFile("C:\\Saver\\Install.exe"); },
             "Install.exe", "C:\\Windows\\quorlix1.scr", 0, false, ERROR_FILE_NOT_FOUND},
            {"source only elsewhere",
             [](sim::Machine& m) {
                 m.RemoveFile("C:\\Saver\\Install.exe");
                 m.AddFile("C:\\Other\\Install.exe", {1});
             },
             "Install.exe", "C:\\Windows\\quorlix1.scr", 0, false, ERROR_FILE_NOT_FOUND},
            {"target directory refuses writes",
             [](sim::Machine& m) { m.SetDirectoryReadOnly("C:\\Windows", true); }, "Install.exe",
             "C:\\Windows\\quorlix1.scr", 0, false, ERROR_ACCESS_DENIED},
            {"target directory missing", [](sim::Machine&) {}, "Install.exe",
             "C:\\Nowhere\\quorlix1.scr", 0, false, kPathNotFound},
            {"existing target replaced",
             [](sim::Machine& m) {
                 m.AddFile("C:\\Windows\\quorlix1.scr", {9, 9});
             },
             "Install.exe", "C:\\Windows\\quorlix1.scr", 0, true, 0},
            {"existing target kept when asked",
             [](sim::Machine& m) {
                 m.AddFile("C:\\Windows\\quorlix1.scr", {9, 9});
             },
             "Install.exe", "C:\\Windows\\quorlix1.scr", 1, false, kFileExists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        m.AddFile("C:\\Saver\\Install.exe", install);
        c.setUp(m);
        const auto before = m.FileBytes("C:\\Windows\\quorlix1.scr");
        EXPECT_EQ(CopyFileA(c.source, c.target, c.failIfExists) != 0, c.copied);
        if (c.copied) {
            EXPECT_EQ(m.FileBytes(c.target), install);
        } else {
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(m.FileBytes("C:\\Windows\\quorlix1.scr"), before);
        }
    }
}

TEST_F(Files, CopyFileIntoADrivesRoot) {
    sim::MachineConfig config;
    config.windowsDirectory = "C:\\";
    m.Reset(config);
    m.AddFile("C:\\Saver\\Install.exe", {7});
    char buffer[261];
    GetWindowsDirectoryA(buffer, sizeof buffer);
    const std::string target = std::string(buffer) + "\\quorlix1.scr";
    EXPECT_EQ(target, "C:\\\\quorlix1.scr");
    EXPECT_NE(CopyFileA("Install.exe", target.c_str(), 0), 0);
    EXPECT_EQ(m.FileBytes("C:\\quorlix1.scr"), std::vector<std::uint8_t>{7});
}

struct IniCase {
    const char* what;
    const char* before;  // null: no file
    const char* after;
};

// The simulation's exact text; Windows' own text may differ in the spelling of a replaced key and
// blanks around names (tests/contract/README.md), the entries agree.
TEST_F(Files, WritePrivateProfileStringKeepsTheRestOfTheFile) {
    const IniCase cases[] = {
            {"new file", nullptr, "[boot]\r\nSCRNSAVE.EXE=quorlix1.scr\r\n"},
            {"new section after others", "[386Enh]\r\nwoafont=dosapp.fon\r\n",
             "[386Enh]\r\nwoafont=dosapp.fon\r\n[boot]\r\nSCRNSAVE.EXE=quorlix1.scr\r\n"},
            {"key replaced, case ignored",
             "[Boot]\r\nshell=Explorer.exe\r\nscrnsave.exe=old.scr\r\n[drivers]\r\nwave=x\r\n",
             "[Boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=quorlix1.scr\r\n[drivers]\r\nwave="
             "x\r\n"},
            {"key added at the end of its section",
             "[boot]\r\nshell=Explorer.exe\r\n\r\n[drivers]\r\nwave=x\r\n",
             "[boot]\r\nshell=Explorer.exe\r\nSCRNSAVE.EXE=quorlix1.scr\r\n\r\n[drivers]\r\nwave="
             "x\r\n"},
            {"same key in another section untouched", "[other]\r\nSCRNSAVE.EXE=keep\r\n",
             "[other]\r\nSCRNSAVE.EXE=keep\r\n[boot]\r\nSCRNSAVE.EXE=quorlix1.scr\r\n"},
            {"blanks around names", "[ boot ]\r\n SCRNSAVE.EXE = old\r\n",
             "[ boot ]\r\nSCRNSAVE.EXE=quorlix1.scr\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        if (c.before != nullptr)
            m.AddTextFile("C:\\Windows\\system.ini", c.before);
        EXPECT_NE(WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "quorlix1.scr", "system.ini"),
                  0);
        EXPECT_EQ(m.FileText("C:\\Windows\\system.ini"), std::string(c.after));
        EXPECT_EQ(m.IniValue("C:\\WINDOWS\\SYSTEM.INI", "BOOT", "scrnsave.exe"),
                  std::string("quorlix1.scr"));
    }
}

TEST_F(Files, WritePrivateProfileStringHonoursDirectoriesThatRefuseWrites) {
    m.SetDirectoryReadOnly("C:\\Windows", true);
    EXPECT_EQ(WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "quorlix1.scr", "system.ini"), 0);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(m.FileExists("C:\\Windows\\system.ini"));
}

TEST_F(Files, WritePrivateProfileStringTakesFullPathsAsGiven) {
    m.AddDirectory("D:\\Config");
    EXPECT_NE(WritePrivateProfileStringA("a", "b", "c", "D:\\Config\\x.ini"), 0);
    EXPECT_EQ(m.IniValue("D:\\Config\\x.ini", "a", "b"), std::string("c"));
    EXPECT_FALSE(m.FileExists("C:\\Windows\\x.ini"));
}

TEST_F(Files, SystemParametersSwitchTheScreenSaverAndAreRecorded) {
    EXPECT_FALSE(m.ScreenSaverActive());
    EXPECT_NE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0), 0);
    EXPECT_TRUE(m.ScreenSaverActive());
    EXPECT_FALSE(m.ScreenSaverActiveSaved());
    EXPECT_NE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, SPIF_UPDATEINIFILE), 0);
    EXPECT_TRUE(m.ScreenSaverActiveSaved());
    const auto& calls = m.recorder().systemParameters;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].action, SPI_SETSCREENSAVEACTIVE);
    EXPECT_EQ(calls[1].param, 1u);
    EXPECT_TRUE(calls[1].dataWasNull);
    EXPECT_EQ(calls[1].flags, SPIF_UPDATEINIFILE);
    EXPECT_NE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE), 0);
    EXPECT_FALSE(m.ScreenSaverActive());
    EXPECT_FALSE(m.ScreenSaverActiveSaved());
}

TEST_F(Files, TheRunningExecutableIsAFile) {
    EXPECT_TRUE(m.FileExists("C:\\Windows\\quorlix1.scr"));
    EXPECT_TRUE(m.FileExists("c:\\windows\\QUORLIX1.SCR"));
}

}  // namespace
