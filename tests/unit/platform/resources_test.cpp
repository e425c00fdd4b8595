// The simulation's resources: only those the test adds, replaced or removed while the program
// runs, the calls recorded. What resources promise is pinned by the contract tests
// (tests/contract/resources_test.cpp), on both backends.
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "platform/winapi.h"
#include "platform_fixture.h"
#include "tests/contract/support/resource_bytes.h"

namespace {

class Resources : public platform_test::PlatformTest {
protected:
    /// The bytes of a resource, or empty when it cannot be found.
    static std::vector<std::uint8_t> Load(const char* name, HMODULE module = HInstance) {
        return contract::ResourceBytes(module, name, "JPEG");
    }
};

TEST_F(Resources, AFreshMachineHasOnlyTheResourcesTheTestAdds) {
    EXPECT_TRUE(Load("a").empty());
    m.AddResource("a", {0xFF, 0xD8, 1});
    EXPECT_EQ(Load("A"), (std::vector<std::uint8_t>{0xFF, 0xD8, 1}));
    m.Reset();
    EXPECT_TRUE(Load("a").empty());
}

TEST_F(Resources, ReplacedAndRemovedResources) {
    m.AddResource("b", {1});
    m.AddResource("c", {2});
    m.RemoveResource("B");
    EXPECT_TRUE(Load("b").empty());
    EXPECT_EQ(Load("c"), std::vector<std::uint8_t>{2});
    const HRSRC found = FindResourceA(HInstance, "c", "JPEG");
    const auto* held =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(HInstance, found)));
    m.AddResource("C", {3, 4});
    EXPECT_EQ(Load("c"), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(held[0], 2);  // what the program holds stays as it was
}

TEST_F(Resources, AnotherModulesResourcesAreNotFound) {
    m.AddResource("a", {1});
    EXPECT_TRUE(Load("a", reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x1234))).empty());
    EXPECT_FALSE(Load("a", nullptr).empty());  // the null module is the running one
}

TEST_F(Resources, TheCallsAreRecordedWithTheNamesAsStored) {
    m.AddResource("cpl", {1, 2});
    Load("cpl");
    std::vector<std::string> calls;
    for (const auto& record : m.recorder().resources)
        calls.push_back(record.call + " " + record.name);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"FindResourceA cpl", "LoadResource CPL", "LockResource CPL",
                                        "SizeofResource CPL", "FreeResource CPL"}));
}

}  // namespace
