// The module's resources: the picture set found by name without regard to
// case, loaded, locked, sized and freed; hidden or replaced resources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

class Resources : public platform_test::PlatformTest {
protected:
    /// The bytes of a resource, or empty when it cannot be found.
    static std::vector<std::uint8_t> Load(const char* name, const char* type = "JPEG") {
        const HRSRC found = FindResourceA(HInstance, name, type);
        if (found == nullptr)
            return {};
        const HGLOBAL loaded = LoadResource(HInstance, found);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
        const DWORD size = SizeofResource(HInstance, found);
        std::vector<std::uint8_t> copy(bytes, bytes + size);
        FreeResource(loaded);
        return copy;
    }
};

TEST_F(Resources, EveryPictureIsFoundWhateverTheCaseOfItsName) {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 's'; ++c)
        names.push_back(std::string(1, c));
    names.push_back("cpl");
    for (const std::string& name : names) {
        for (const std::string& asked : {name, UpperCase(name)}) {
            const auto bytes = Load(asked.c_str());
            ASSERT_GT(bytes.size(), 2u) << asked;
            EXPECT_EQ(bytes[0], 0xFF) << asked;  // a JPEG's start-of-image marker
            EXPECT_EQ(bytes[1], 0xD8) << asked;
        }
    }
    EXPECT_FALSE(Load("a", "jpeg").empty());
}

TEST_F(Resources, OtherNamesAndTypesAreNotFound) {
    EXPECT_TRUE(Load("t").empty());
    EXPECT_TRUE(Load("").empty());
    EXPECT_TRUE(Load("a", "BITMAP").empty());
    EXPECT_EQ(FindResourceA(HInstance, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(1)),
                            "JPEG"),
              nullptr);
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x1234)), "a",
                            "JPEG"),
              nullptr);
}

TEST_F(Resources, TheBytesStayReadableAfterFreeResource) {
    const HRSRC found = FindResourceA(HInstance, "cpl", "JPEG");
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(HInstance, found);
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(HInstance, found);
    std::vector<std::uint8_t> before(static_cast<const std::uint8_t*>(bytes),
                                     static_cast<const std::uint8_t*>(bytes) + size);
    EXPECT_EQ(FreeResource(loaded), 0);
    EXPECT_EQ(std::memcmp(bytes, before.data(), size), 0);
    std::vector<std::string> calls;
    for (const auto& record : m.recorder().resources)
        calls.push_back(record.call + " " + record.name);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"FindResourceA cpl", "LoadResource CPL", "LockResource CPL",
                                        "SizeofResource CPL", "FreeResource CPL"}));
}

TEST_F(Resources, HiddenAndReplacedResources) {
    m.HideResource("b");
    EXPECT_TRUE(Load("B").empty());
    EXPECT_FALSE(Load("c").empty());
    m.ReplaceResource("C", {1, 2, 3});
    EXPECT_EQ(Load("c"), (std::vector<std::uint8_t>{1, 2, 3}));
    m.Reset();
    EXPECT_FALSE(Load("b").empty());
}

}  // namespace
