// The installation's file calls: the Windows directory, CopyFileA with its errors, and
// WritePrivateProfileStringA's changes to an ini file. Files are set up and read back below the
// interface (support/world.h), in a folder of the tests' own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

using contract::FileContents;
using contract::kFolder;
using contract::PutFile;

// The Win32 code for a path whose folder is missing, as opposed to ERROR_FILE_NOT_FOUND for a
// missing file in an existing folder.
constexpr DWORD kPathNotFound = 3;
constexpr DWORD kFileExists = 80;

class Files : public contract::ContractTest {};

String InFolder(const char* name) {
    return String(kFolder) + "\\" + name;
}

// Gives the text's characters without a terminating zero, as a text file holds them.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST_F(Files, GetWindowsDirectoryGivesItsLengthOrTheSizeItNeeds) {
    char buffer[MAX_PATH + 1];
    // With no zero byte left in the buffer beforehand, the end that strlen finds must have been
    // written by the call.
    std::memset(buffer, 'x', sizeof buffer);
    const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    // Must stop the test on failure: the index length - 1 below needs a nonzero length, and the
    // three-byte buffer is only sure to be too small when the path has more than two characters.
    ASSERT_GT(length, 2u);
    EXPECT_EQ(length, std::strlen(buffer));
    EXPECT_EQ(buffer[1], ':');
    EXPECT_NE(buffer[length - 1], '\\');  // no separator at the end but for a drive's root
    char small[3] = "ab";
    // On success the result leaves out the terminator, but for a short buffer it is the size
    // needed with the terminator. A path of 10 characters gives 10 in the first call and 11 here.
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), length + 1);
}

struct CopyCase {
    const char* what;
    bool targetExists;
    // The paths are borrowed from the Strings at the top of the test, which must outlive the
    // table.
    const char* source;
    const char* target;
    BOOL failIfExists;
    bool copied;
    // Compared only when the copy is expected to fail; the successful cases carry 0 as a filler.
    DWORD error;
};

TEST_F(Files, CopyFileCopiesOrSaysWhyNot) {
    const String folder = kFolder;
    const String source = folder + "\\Install.exe";
    const String target = folder + "\\quorlix1.scr";
    const String upperSource = folder + "\\INSTALL.EXE";
    const String doubled = folder + "\\\\quorlix1.scr";
    const String missing = folder + "\\Missing.exe";
    const String nowhere = folder + "\\Nowhere\\quorlix1.scr";
    const CopyCase cases[] = {
            {"plain copy", false, source.c_str(), target.c_str(), 0, true, 0},
            {"names ignore case", false, upperSource.c_str(), target.c_str(), 0, true, 0},
            {"doubled separator", false, source.c_str(), doubled.c_str(), 0, true, 0},
            {"missing source", false, missing.c_str(), target.c_str(), 0, false,
             ERROR_FILE_NOT_FOUND},
            {"target folder missing", false, source.c_str(), nowhere.c_str(), 0, false,
             kPathNotFound},
            {"existing target replaced", true, source.c_str(), target.c_str(), 0, true, 0},
            {"existing target kept when asked", true, source.c_str(), target.c_str(), 1, false,
             kFileExists},
    };
    const std::vector<std::uint8_t> install = {'M', 'Z', 1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before any file is put in place, since the cases share the same paths and each one
        // states for itself whether the target exists.
        contract::FreshPlatform();
        PutFile(source, install);
        if (c.targetExists)
            PutFile(target, {9, 9});
        // Taken before the call so that a failed copy can be shown to have changed nothing: an
        // absent target stays absent, and an existing one keeps its bytes 9, 9.
        const auto before = FileContents(target);
        EXPECT_EQ(CopyFileA(c.source, c.target, c.failIfExists) != 0, c.copied);
        if (c.copied) {
            // Reads the plain target path even when the call was given the doubled separator, so
            // both spellings must reach the same file.
            EXPECT_EQ(FileContents(target), install);
        } else {
            // The error is read before FileContents runs, because later system calls may overwrite
            // it.
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(FileContents(target), before);
        }
    }
}

/// An ini file's entries as "section/key=value", names trimmed and upper-cased, in file order.
std::vector<std::string> Entries(const std::vector<std::uint8_t>& bytes) {
    // Only the end strips '\r', which is what a CRLF line leaves once it is split at '\n'. For a
    // line holding just "\r", last is npos and the length npos - 0 + 1 wraps to 0, giving empty
    // text.
    const auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(" \t");
        const auto last = text.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::vector<std::string> entries;
    std::string section;
    std::string line;
    const std::string text(bytes.begin(), bytes.end());
    // Goes one step past the end so that a last line without a newline is handled too.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\n') {
            line += text[at];
            continue;
        }
        const std::string content = trim(line);
        line.clear();
        // The size check comes first because front() and back() need a non-empty text.
        if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
            // Trims again inside the brackets, so "[ boot ]" becomes BOOT.
            section = UpperCase(trim(content.substr(1, content.size() - 2)));
        } else if (const auto equals = content.find('='); equals != std::string::npos) {
            // Splits at the first '=', so a value may contain more of them. The value keeps its
            // case, and lines with neither a header nor an '=' are dropped.
            entries.push_back(section + "/" + UpperCase(trim(content.substr(0, equals))) + "=" +
                              trim(content.substr(equals + 1)));
        }
    }
    return entries;
}

struct IniCase {
    const char* what;
    const char* before;  // null: no file
    // The comparison respects order: a new section must follow the existing ones, and a new key
    // must land inside its own section, before the entries of the next.
    std::vector<std::string> after;
};

// The entries an ini file holds afterwards; its exact text (the spelling of a replaced key, blanks
// around names, where a new key goes) is the system's own (tests/contract/README.md).
TEST_F(Files, WritePrivateProfileStringChangesOnlyItsEntry) {
    const std::string entry = "BOOT/SCRNSAVE.EXE=quorlix1.scr";
    const IniCase cases[] = {
            {"new file", nullptr, {entry}},
            {"new section after others",
             "[386Enh]\r\nwoafont=dosapp.fon\r\n",
             {"386ENH/WOAFONT=dosapp.fon", entry}},
            {"key replaced, case ignored",
             "[Boot]\r\nshell=Explorer.exe\r\nscrnsave.exe=old.scr\r\n[drivers]\r\nwave=x\r\n",
             {"BOOT/SHELL=Explorer.exe", entry, "DRIVERS/WAVE=x"}},
            {"key added to its section",
             "[boot]\r\nshell=Explorer.exe\r\n\r\n[drivers]\r\nwave=x\r\n",
             {"BOOT/SHELL=Explorer.exe", entry, "DRIVERS/WAVE=x"}},
            {"same key in another section untouched",
             "[other]\r\nSCRNSAVE.EXE=keep\r\n",
             {"OTHER/SCRNSAVE.EXE=keep", entry}},
            {"blanks around names", "[ boot ]\r\n SCRNSAVE.EXE = old\r\n", {entry}},
    };
    // A full path, since a bare file name would make the call look in the Windows directory.
    const String ini = InFolder("system.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contract::FreshPlatform();
        if (c.before != nullptr)
            PutFile(ini, Bytes(c.before));
        EXPECT_NE(WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", "quorlix1.scr", ini.c_str()),
                  0);
        const auto text = FileContents(ini);
        // Stops here if no file was written, as the next line dereferences the result.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(Entries(*text), c.after) << std::string(text->begin(), text->end());
    }
}

}  // namespace
