// The name box's rules: 1 to 40 characters of any script, no control characters.
#include <gtest/gtest.h>

#include <string>

#include "maker/window/saver_name.h"

namespace {

TEST(MakerSaverName, AcceptsOneToFortyCharactersOfAnyScript) {
    const std::string accepted[] = {
            maker::kDefaultSaverName,
            "x",
            std::string(40, 'a'),
            "Фото с дачи",
            "家族の写真",
            "Ferien 2026 😀",
            // 40 characters of three bytes each.
            [] {
                std::string name;
                for (int i = 0; i < 40; ++i)
                    name += "写";
                return name;
            }(),
    };
    for (const std::string& name : accepted)
        EXPECT_EQ(maker::SaverNameProblem(name), "") << name;
}

TEST(MakerSaverName, RefusesWithTheReason) {
    struct Case {
        std::string Name;
        std::string Problem;
    };
    std::string fortyOne;
    for (int i = 0; i < 41; ++i)
        fortyOne += "é";
    const Case cases[] = {
            {"", "The name is empty: give the saver a name of 1 to 40 characters."},
            {std::string(41, 'a'), "The name has 41 characters, more than 40."},
            {fortyOne, "The name has 41 characters, more than 40."},
            {"tab\there", "The name holds a control character (such as a tab or a line break)."},
            {"line\r\nbreak",
             "The name holds a control character (such as a tab or a line break)."},
            {"del\x7f", "The name holds a control character (such as a tab or a line break)."},
            {"c1\xc2\x85", "The name holds a control character (such as a tab or a line break)."},
            {"bad\xff", "The name is not valid text."},
            {"cut\xe5\x86", "The name is not valid text."},
            {"overlong\xc0\xaf", "The name is not valid text."},
            {"surrogate\xed\xa0\x80", "The name is not valid text."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maker::SaverNameProblem(c.Name), c.Problem) << c.Name;
}

}  // namespace
