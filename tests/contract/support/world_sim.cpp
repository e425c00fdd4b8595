// The contract tests' world on the simulated machine.
#include <fstream>
#include <iterator>

#include "platform/sim/machine.h"
#include "support/world.h"

namespace contract {

namespace {

std::vector<std::uint8_t> ResourceFile(const char* name) {
    std::ifstream file(std::string(CONTRACT_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>());
}

}  // namespace

void FreshPlatform() {
    // The same files that resources/contract.rc links into the Windows test program.
    static const std::vector<std::uint8_t> quadrants = ResourceFile("quadrants.jpg");
    sim::machine().Reset();
    sim::machine().AddResource(kQuadrantsResource, quadrants);
    sim::machine().AddDirectory(kFolder);
}

double Milliseconds() {
    return static_cast<double>(sim::machine().Now());
}

void PutFile(const String& path, const std::vector<std::uint8_t>& bytes) {
    sim::machine().AddFile(path, bytes);
}

std::optional<std::vector<std::uint8_t>> FileContents(const String& path) {
    return sim::machine().FileBytes(path);
}

void CreateRegistryKey(const String& key) {
    sim::machine().CreateRegistryKey(key);
}

void StoreRegistryValue(const String& key, const String& name, const StoredValue& value) {
    sim::machine().SetRegistryValue(key, name, value.type, value.data);
}

std::optional<StoredValue> RegistryValue(const String& key, const String& name) {
    const auto value = sim::machine().GetRegistryValue(key, name);
    if (!value)
        return std::nullopt;
    return StoredValue{value->type, value->data};
}

bool RegistryKeyExists(const String& key) {
    return sim::machine().RegistryKeyExists(key);
}

void RemoveRegistryTree(const String&) {
    // A fresh machine's registry is empty; the tests never remove a key of their own mid-way.
}

}  // namespace contract
