// TRegistry where access is refused: read access when full access is refused, keys that cannot
// be opened, a hive that refuses new keys. The simulation models these refusals; Wine does not
// enforce registry access rights, so they are reasoned from the documentation of RegOpenKeyEx and
// RegCreateKeyEx and tested here only. Everything else TRegistry promises is pinned by the
// contract tests (tests/contract/registry_test.cpp), on both backends.
#include <gtest/gtest.h>

#include <optional>

#include "platform/registry.h"
#include "platform/sim/test_support.h"

namespace {

const char* const kKey = "Software\\quorlix1";

class Registry : public sim::MachineTest {};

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
