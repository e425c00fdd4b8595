// The name box: "quorlix1" until the user types another; any script up to 40 characters is
// taken, and a name that cannot be used is told as a sentence.
#include <gtest/gtest.h>

#include <string>

#include "maker/window/saver_name.h"

namespace {

TEST(MakerNameBox, TakesAnyScriptAndSaysWhyANameCannotBeUsed) {
    struct Case {
        std::string Name;
        std::string Message;
    };
    const std::string rule = ".";
    std::string fortyCjk;
    for (int i = 0; i < 40; ++i)
        fortyCjk += "写";
    const Case cases[] = {
            {maker::kDefaultSaverName, ""},
            {"Фото с дачи", ""},
            {fortyCjk, ""},
            {"", "The name is empty" + rule},
            {fortyCjk + "x", "The name has 41 characters, more than 40" + rule},
            {"tab\there", "The name holds a control character (U+0009)" + rule},
            {"bad\xff", "The name is not valid UTF-8 text" + rule},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maker::NameBoxMessage(c.Name), c.Message) << c.Name;
    EXPECT_EQ(std::string(maker::kDefaultSaverName), "quorlix1");
}

}  // namespace
