// The system's texts for its errors and the DLL search, as both backends give
// them: a known error has a text that ends with a line break (the texts
// themselves are the system's own: Windows says "Access is denied.", Wine
// "Access denied."), an unknown one has none, and the search can be limited to
// the system folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/winapi.h"

namespace {

constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(SystemMessages, AKnownErrorHasATextEndingInALineBreak) {
    for (const DWORD error : {DWORD{2}, DWORD{5}, DWORD{123}}) {
        char text[512];
        std::memset(text, 'x', sizeof text);
        const DWORD length = FormatMessageA(kFlags, nullptr, error, LANG_ENGLISH_UNITED_STATES,
                                            text, sizeof text, nullptr);
        ASSERT_GT(length, 2u) << "error " << error;
        ASSERT_LT(length, sizeof text);
        EXPECT_EQ(std::strlen(text), length) << "the length returned is the text's";
        EXPECT_EQ(text[length - 1], '\n') << "error " << error << ": " << text;
        EXPECT_NE(std::string(text).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
                << text;
    }
}

TEST(SystemMessages, AnUnknownErrorHasNoText) {
    char text[512] = {};
    EXPECT_EQ(FormatMessageA(kFlags, nullptr, 0x2000, LANG_ENGLISH_UNITED_STATES, text, sizeof text,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(DllSearch, CanBeLimitedToTheSystemFolderAndRefusesNoFolderAtAll) {
    EXPECT_FALSE(SetDefaultDllDirectories(0));
    EXPECT_EQ(GetLastError(), 87u);  // ERROR_INVALID_PARAMETER
    EXPECT_TRUE(SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

}  // namespace
