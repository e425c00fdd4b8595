// The run-time library's rules: command-line splitting, ASCII upper-casing,
// substring positions, integer conversion both ways, the random generator.
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/system.h"

namespace {

struct SplitCase {
    const char* commandLine;
    std::vector<String> parameters;
};

TEST(SplitCommandLine, SeparatesAtBlanksAndControlCharactersAndGroupsQuotes) {
    const SplitCase cases[] = {
            {"quorlix1.scr /s", {"quorlix1.scr", "/s"}},
            {"  quorlix1.scr   /c:1234  ", {"quorlix1.scr", "/c:1234"}},
            {"saver.scr\t/p\t1234", {"saver.scr", "/p", "1234"}},
            {"saver.scr\x01/s\x1f"
             "x",
             {"saver.scr", "/s", "x"}},
            {"\"C:\\Program Files\\saver.scr\" /S", {"C:\\Program Files\\saver.scr", "/S"}},
            {"saver.scr \"/p\" \"12\"34", {"saver.scr", "/p", "1234"}},
            {"saver.scr a\"b c\"d", {"saver.scr", "ab cd"}},
            {"saver.scr \"unfinished quote", {"saver.scr", "unfinished quote"}},
            {"saver.scr \xe9t\xe9",
             {"saver.scr", "\xe9t\xe9"}},  // bytes above 127 are no separators
            {"", {}},
            {"   ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.commandLine), c.parameters)
                << "command line: " << c.commandLine;
    }
}

TEST(UpperCase, MapsOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("/s"), "/S");
    EXPECT_EQ(UpperCase("x/cx:12"), "X/CX:12");
    EXPECT_EQ(UpperCase("az AZ 09 {}`@"), "AZ AZ 09 {}`@");
    EXPECT_EQ(UpperCase("\xe9\xe0"), "\xe9\xe0");  // other characters unchanged
}

TEST(Pos, IsOneBasedCaseSensitiveAndZeroWhenAbsent) {
    EXPECT_EQ(Pos("exe", "C:\\Apps\\Install.exe"), 17);
    EXPECT_EQ(Pos("EXE", "C:\\Apps\\Install.exe"), 0);
    EXPECT_EQ(Pos("EXE", "C:\\EXE\\Install.exe"), 4);
    EXPECT_EQ(Pos("/C", "/C"), 1);
    EXPECT_EQ(Pos("/C", "X/CX"), 2);
    EXPECT_EQ(Pos("", "anything"), 0);
}

struct NumberCase {
    const char* text;
    int value;
};

TEST(StrToInt, AcceptsTheStatedForms) {
    const NumberCase cases[] = {
            {"42", 42},
            {" 42", 42},
            {"   7", 7},
            {"+5", 5},
            {"-7", -7},
            {"0", 0},
            {"-0", 0},
            {"007", 7},
            {"$3C", 60},
            {"$3c", 60},
            {" $10", 16},
            {"$FFFFFFFF", -1},
            {"$80000000", -2147483647 - 1},
            {"$7FFFFFFF", 2147483647},
            {"$00000000000001", 1},
            {"2147483647", 2147483647},
            {"-2147483648", -2147483647 - 1},
            {"+2147483647", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << "text: '" << c.text << "'";
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
    const char* const texts[] = {
            "",           " ",    "42 ", "4 2", "abc", "+",          "-",           "$",
            "$G",         "-$10", "+-5", "\t5", "5x",  "2147483648", "-2147483649", "12345678901",
            "$100000000", "0x10", "1e3", "4.0"};
    for (const char* text : texts) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message, "'" + String(text) + "' is not a valid integer value");
        }
    }
}

TEST(IntToStr, GivesPlainDecimalText) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(60), "60");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
}

TEST(Random, FollowsTheLinearCongruentialFormula) {
    RandSeed = 0;
    EXPECT_EQ(Random(49152), 0);  // state 1: (1 * 49152) >> 32
    EXPECT_EQ(RandSeed, 1u);
    EXPECT_EQ(Random(49152), static_cast<int>((std::uint64_t{134775814} * 49152) >> 32));
    EXPECT_EQ(RandSeed, 134775814u);

    // The state wraps modulo 2^32 and every result stays below the range.
    RandSeed = 0xFFFFFFFFu;
    const int value = Random(10);
    EXPECT_EQ(RandSeed, 0xFFFFFFFFu * 134775813u + 1u);
    EXPECT_EQ(value, static_cast<int>((std::uint64_t{RandSeed} * 10) >> 32));
    for (int i = 0; i < 1000; ++i) {
        const int r = Random(49152);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 49152);
    }
}

}  // namespace
