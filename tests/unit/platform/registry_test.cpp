// TRegistry's rules: opening with and without creating, read and full access,
// reading integers by type and size, writing, and every error message.
#include <gtest/gtest.h>

#include <optional>

#include "platform/registry.h"
#include "platform/sim/test_support.h"

namespace {

const char* const kKey = "Software\\quorlix1";

class Registry : public sim::MachineTest {};

struct ReadCase {
    const char* what;
    std::optional<sim::RegistryValue> stored;  // none: the value is missing
    std::optional<int> value;                  // none: an error is expected
    const char* message;
};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

TEST_F(Registry, ReadIntegerByTypeAndSize) {
    const ReadCase cases[] = {
            {"dword 5", sim::RegistryValue{sim::kRegDword, Bytes({5, 0, 0, 0})}, 5, ""},
            {"dword -5", sim::RegistryValue{sim::kRegDword, Bytes({0xFB, 0xFF, 0xFF, 0xFF})}, -5,
             ""},
            {"dword 0x12345678",
             sim::RegistryValue{sim::kRegDword, Bytes({0x78, 0x56, 0x34, 0x12})}, 0x12345678, ""},
            {"missing", std::nullopt, std::nullopt, "Failed to get data for 'delay'"},
            {"text \"7\", 2 bytes", sim::RegistryValue{sim::kRegSz, Text("7")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"text \"100\", 4 bytes", sim::RegistryValue{sim::kRegSz, Text("100")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"text \"1000\", 5 bytes", sim::RegistryValue{sim::kRegSz, Text("1000")}, std::nullopt,
             "Failed to get data for 'delay'"},
            {"empty text, 1 byte", sim::RegistryValue{sim::kRegSz, Text("")}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"binary, 4 bytes", sim::RegistryValue{sim::kRegBinary, Bytes({1, 2, 3, 4})},
             std::nullopt, "Invalid data type for 'delay'"},
            {"binary, 0 bytes", sim::RegistryValue{sim::kRegBinary, {}}, std::nullopt,
             "Invalid data type for 'delay'"},
            {"binary, 8 bytes",
             sim::RegistryValue{sim::kRegBinary, Bytes({1, 2, 3, 4, 5, 6, 7, 8})}, std::nullopt,
             "Failed to get data for 'delay'"},
            {"dword type, 8 bytes",
             sim::RegistryValue{sim::kRegDword, Bytes({1, 0, 0, 0, 0, 0, 0, 0})}, std::nullopt,
             "Failed to get data for 'delay'"},
            {"big-endian dword type", sim::RegistryValue{5, Bytes({0, 0, 0, 5})}, std::nullopt,
             "Invalid data type for 'delay'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        m.CreateRegistryKey(kKey);
        if (c.stored)
            m.SetRegistryValue(kKey, "delay", c.stored->type, c.stored->data);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, false));
        if (c.value) {
            EXPECT_EQ(registry.ReadInteger("delay"), *c.value);
            continue;
        }
        try {
            registry.ReadInteger("delay");
            ADD_FAILURE() << "no error raised";
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message, c.message);
        }
    }
}

TEST_F(Registry, NamesOfKeysAndValuesIgnoreCase) {
    m.SetRegistryDword(kKey, "Delay", 7);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\QUORLIX1", false));
    EXPECT_EQ(registry.ReadInteger("DELAY"), 7);
    EXPECT_EQ(registry.ReadInteger("delay"), 7);
}

TEST_F(Registry, TheMessageNamesTheValueAsAsked) {
    m.CreateRegistryKey(kKey);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    try {
        registry.ReadInteger("scaling");
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to get data for 'scaling'");
    }
}

struct OpenCase {
    const char* what;
    bool keyExists;
    bool readOnly;
    bool denied;
    bool cannotCreate;
    bool canCreate;
    bool opens;
    bool existsAfter;
    bool writable;  // a write through the object succeeds
};

TEST_F(Registry, OpenKeyAccessAndCreation) {
    const OpenCase cases[] = {
            {"missing, no create", false, false, false, false, false, false, false, false},
            {"missing, create", false, false, false, false, true, true, true, true},
            {"missing, create refused by the hive", false, false, false, true, true, false, false,
             false},
            {"existing, no create", true, false, false, false, false, true, true, true},
            {"existing, create", true, false, false, false, true, true, true, true},
            {"read-only, no create: read access", true, true, false, false, false, true, true,
             false},
            {"read-only, create asks full access", true, true, false, false, true, false, true,
             false},
            {"denied, no create", true, false, true, false, false, false, true, false},
            {"denied, create", true, false, true, false, true, false, true, false},
            {"existing while the hive refuses new keys", true, false, false, true, false, true,
             true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.Reset();
        if (c.keyExists)
            m.SetRegistryDword(kKey, "delay", 9);
        if (c.readOnly)
            m.SetRegistryKeyReadOnly(kKey, true);
        if (c.denied)
            m.SetRegistryKeyDenied(kKey, true);
        m.SetRegistryCannotCreateKeys(c.cannotCreate);
        TRegistry registry;
        EXPECT_EQ(registry.OpenKey(kKey, c.canCreate), c.opens);
        EXPECT_EQ(m.RegistryKeyExists(kKey), c.existsAfter);
        if (c.opens && c.keyExists) {
            EXPECT_EQ(registry.ReadInteger("delay"), 9);
        }
        try {
            registry.WriteInteger("scaling", 50);
            EXPECT_TRUE(c.writable) << "the write went through";
            EXPECT_EQ(m.RegistryDword(kKey, "scaling"), 50);
        } catch (const ERegistryException& error) {
            EXPECT_FALSE(c.writable) << "the write was refused";
            EXPECT_EQ(error.Message, "Failed to set data for 'scaling'");
            EXPECT_FALSE(m.GetRegistryValue(kKey, "scaling").has_value());
        }
    }
}

TEST_F(Registry, CreatingMakesTheMissingParentKeys) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\a\\b", true));
    EXPECT_TRUE(m.RegistryKeyExists("Software"));
    EXPECT_TRUE(m.RegistryKeyExists("Software\\a"));
    EXPECT_TRUE(m.RegistryKeyExists("software\\A\\B"));
}

TEST_F(Registry, AFailedOpenLeavesTheOpenKeyOpen) {
    m.SetRegistryDword(kKey, "delay", 4);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    EXPECT_FALSE(registry.OpenKey("Software\\missing", false));
    EXPECT_EQ(registry.ReadInteger("delay"), 4);
}

TEST_F(Registry, WithoutAnOpenKeyReadsAndWritesFail) {
    m.SetRegistryDword(kKey, "delay", 4);
    TRegistry registry;
    EXPECT_THROW(registry.ReadInteger("delay"), ERegistryException);
    try {
        registry.WriteInteger("delay", 3);
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to set data for 'delay'");
    }
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    registry.CloseKey();
    try {
        registry.ReadInteger("delay");
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to get data for 'delay'");
    }
    EXPECT_EQ(m.RegistryDword(kKey, "delay"), 4);
}

TEST_F(Registry, WritesStoreDwordsAndTextsReplacingOtherTypes) {
    m.SetRegistryString(kKey, "delay", "7");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    registry.WriteInteger("delay", -3);
    const auto delay = m.GetRegistryValue(kKey, "delay");
    ASSERT_TRUE(delay.has_value());
    EXPECT_EQ(delay->type, sim::kRegDword);
    EXPECT_EQ(delay->data, Bytes({0xFD, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(registry.ReadInteger("delay"), -3);
    registry.WriteString("name", "abc");
    const auto name = m.GetRegistryValue(kKey, "name");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->type, sim::kRegSz);
    EXPECT_EQ(name->data, Text("abc"));
}

TEST_F(Registry, AReadOnlyKeyRefusesTextWritesToo) {
    m.CreateRegistryKey(kKey);
    m.SetRegistryKeyReadOnly(kKey, true);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    try {
        registry.WriteString("delay", "x");
        FAIL() << "no error raised";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message, "Failed to set data for 'delay'");
    }
}

}  // namespace
