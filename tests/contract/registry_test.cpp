// TRegistry's rules: opening with and without creating, reading integers by type and size,
// writing, and every error message. Keys and values are set up and read back below the interface
// (support/world.h), in a key of the tests' own.
#include <gtest/gtest.h>

#include <optional>

#include "platform/registry.h"
#include "platform/system.h"
#include "support/contract_test.h"

namespace {

using contract::kRegDword;
using contract::kRegistryKey;
using contract::RegistryValue;
using contract::StoredValue;
using contract::StoreRegistryValue;

class Registry : public contract::ContractTest {};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// Adds the terminating zero that registry texts are stored with, so "7" takes 2 bytes and "100"
// takes 4. The read cases depend on these sizes.
std::vector<std::uint8_t> Text(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Splits the value into bytes, lowest first, as a registry dword is stored: 7 becomes 7, 0, 0, 0.
StoredValue Dword(std::uint32_t value) {
    return StoredValue{
            kRegDword,
            Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                   static_cast<int>((value >> 16) & 0xFF), static_cast<int>(value >> 24)})};
}

String Below(const char* path) {
    return String(kRegistryKey) + "\\" + path;
}

struct ReadCase {
    const char* what;
    std::optional<StoredValue> stored;  // none: the value is missing
    std::optional<int> value;           // none: an error is expected
    // Left empty when a value is expected, and not looked at then.
    const char* message;
};

// The expected errors follow size first, then type. Data over 4 bytes gives "Failed to get data"
// even when its type is dword, and data of 4 bytes or fewer with another type gives "Invalid data
// type". So the text "100" with its terminator (4 bytes) and "1000" (5 bytes) fail with different
// messages.
TEST_F(Registry, ReadIntegerByTypeAndSize) {
    using contract::kRegBinary;
    using contract::kRegSz;
    const ReadCase cases[] = {
            {"dword 5", StoredValue{kRegDword, Bytes({5, 0, 0, 0})}, 5, ""},
            {"dword -5", StoredValue{kRegDword, Bytes({0xFB, 0xFF, 0xFF, 0xFF})}, -5, ""},
            {"dword 0x12345678", StoredValue{kRegDword, Bytes({0x78, 0x56, 0x34, 0x12})},
             0x12345678, ""},
            {"missing", std::nullopt, std::nullopt, "Failed to get data for 'delay'"},
            {"text \"7\", 2 bytes", StoredValue{kRegSz, Text("7")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"text \"100\", 4 bytes", StoredValue{kRegSz, Text("100")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"text \"1000\", 5 bytes", StoredValue{kRegSz, Text("1000")}, std::nullopt,
             "Failed to get data for 'delay'"},
            {"empty text, 1 byte", StoredValue{kRegSz, Text("")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"binary, 4 bytes", StoredValue{kRegBinary, Bytes({1, 2, 3, 4})}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"binary, 0 bytes", StoredValue{kRegBinary, {}}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"binary, 8 bytes", StoredValue{kRegBinary, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
             std::nullopt, "Failed to get data for 'delay'"},
            {"dword type, 8 bytes", StoredValue{kRegDword, Bytes({1, 0, 0, 0, 0, 0, 0, 0})},
             std::nullopt, "Failed to get data for 'delay'"},
            {"big-endian dword type",
             StoredValue{contract::kRegDwordBigEndian, Bytes({0, 0, 0, 5})}, std::nullopt,
             "Invalid data type for 'delay'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contract::FreshPlatform();
        // The key is made even for the missing value; otherwise OpenKey would fail and the read
        // would never be reached.
        contract::CreateRegistryKey(kRegistryKey);
        if (c.stored)
            StoreRegistryValue(kRegistryKey, "delay", *c.stored);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
        if (c.value) {
            EXPECT_EQ(registry.ReadInteger("delay"), *c.value);
            continue;
        }
        // The error is caught by hand because its message is compared, which EXPECT_THROW does not
        // do.
        try {
            registry.ReadInteger("delay");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error raised";
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message, c.message);
        }
    }
}

TEST_F(Registry, NamesOfKeysAndValuesIgnoreCase) {
    // The value is stored as "Delay" and read under two other spellings, so neither read can
    // succeed by an exact match.
    StoreRegistryValue(kRegistryKey, "Delay", Dword(7));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UpperCase(kRegistryKey), false));
    EXPECT_EQ(registry.ReadInteger("DELAY"), 7);
    EXPECT_EQ(registry.ReadInteger("delay"), 7);
}

struct OpenCase {
    const char* what;
    bool keyExists;
    bool canCreate;
    bool opens;
};

// Checks both the result of OpenKey and its effect on the registry, for each pairing of an
// existing or missing key with creation allowed or not.
TEST_F(Registry, OpenKeyOpensExistingKeysAndCreatesOnlyWhenAsked) {
    const OpenCase cases[] = {
            {"missing, no create", false, false, false},
            {"missing, create", false, true, true},
            {"existing, no create", true, false, true},
            {"existing, create", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contract::FreshPlatform();
        if (c.keyExists)
            StoreRegistryValue(kRegistryKey, "delay", Dword(9));
        TRegistry registry;
        EXPECT_EQ(registry.OpenKey(kRegistryKey, c.canCreate), c.opens);
        // The key must exist afterwards exactly when the open succeeded, so a refused open may not
        // leave a new key behind.
        EXPECT_EQ(contract::RegistryKeyExists(kRegistryKey), c.opens);
        if (c.keyExists) {
            // Opening an existing key with creation allowed must keep its values and not replace
            // it with an empty one.
            EXPECT_EQ(registry.ReadInteger("delay"), 9);
        }
        if (!c.opens) {
            // After the refused open this registry object has no key at all, so the write has
            // nowhere to go and must raise an error.
            EXPECT_THROW(registry.WriteInteger("scaling", 50), ERegistryException);
            continue;
        }
        registry.WriteInteger("scaling", 50);
        // Read back below the interface, so a mistake shared by TRegistry's own reading and
        // writing cannot hide.
        EXPECT_EQ(RegistryValue(kRegistryKey, "scaling"), Dword(50));
    }
}

TEST_F(Registry, CreatingMakesTheMissingParentKeys) {
    TRegistry registry;
    // Two levels are missing under the tests' key, and a single call has to create the whole
    // chain.
    ASSERT_TRUE(registry.OpenKey(Below("a\\b"), true));
    EXPECT_TRUE(contract::RegistryKeyExists(kRegistryKey));
    EXPECT_TRUE(contract::RegistryKeyExists(Below("a")));
    // Asks in upper case for the key created in lower case, so the lookup has to ignore case as
    // well.
    EXPECT_TRUE(contract::RegistryKeyExists(Below("A\\B")));
}

TEST_F(Registry, AFailedOpenLeavesTheOpenKeyOpen) {
    StoreRegistryValue(kRegistryKey, "delay", Dword(4));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
    // The refused open must not close or replace the key opened just before; the read below still
    // finds 4 through it.
    EXPECT_FALSE(registry.OpenKey(Below("missing"), false));
    EXPECT_EQ(registry.ReadInteger("delay"), 4);
}

TEST_F(Registry, WithoutAnOpenKeyReadsAndWritesFail) {
    // The value does exist, so the errors below can only come from having no key open.
    StoreRegistryValue(kRegistryKey, "delay", Dword(4));
    TRegistry registry;
    EXPECT_THROW(registry.ReadInteger("delay"), ERegistryException);
    try {
        registry.WriteInteger("delay", 3);
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to set data for 'delay'");
    }
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
    // Closing returns the object to the state it had when new, and the read must fail with the
    // same kind of error.
    registry.CloseKey();
    try {
        registry.ReadInteger("delay");
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to get data for 'delay'");
    }
    // Neither the refused write of 3 nor the failed reads may have changed the stored 4.
    EXPECT_EQ(RegistryValue(kRegistryKey, "delay"), Dword(4));
}

TEST_F(Registry, WritesStoreDwordsAndTextsReplacingOtherTypes) {
    // Starts from a text, which ReadInteger would refuse, so the later read succeeds only if the
    // write replaced the type along with the data.
    StoreRegistryValue(kRegistryKey, "delay", StoredValue{contract::kRegSz, Text("7")});
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, false));
    registry.WriteInteger("delay", -3);
    // In two's complement -3 is 2^32 - 3 = 0xFFFFFFFD. Comparing the whole StoredValue checks the
    // type as well as the four bytes.
    EXPECT_EQ(RegistryValue(kRegistryKey, "delay"), Dword(0xFFFFFFFDu));
    EXPECT_EQ(registry.ReadInteger("delay"), -3);
    registry.WriteString("name", "abc");
    // The stored text includes its terminating zero, so "abc" takes 4 bytes.
    EXPECT_EQ(RegistryValue(kRegistryKey, "name"), (StoredValue{contract::kRegSz, Text("abc")}));
}

}  // namespace
