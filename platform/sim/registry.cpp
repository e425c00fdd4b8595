// The registry of the simulated machine (the current user's hive) and
// TRegistry over it. Key and value names compare without regard to case; a
// path's parts are separated by backslashes (a leading one is ignored). A key
// can refuse full access (read-only: opened for reading only, writes refused)
// or every access (denied), and the hive can refuse new keys.
// TRegistry keeps the open key's path, not a pointer, so an object that
// outlives a run (or a reset) cannot reach freed state.
#include <cstring>

#include "platform/registry.h"
#include "platform/sim/state.h"

namespace sim {

namespace {

// Empty parts are dropped, so "\Software\\App\" gives "Software" and "App". A path that is empty
// or all backslashes gives no parts, and FindKey and MakeKey then return the root itself.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no backslash after it, so the loop leaves it here unless the path ended in
    // one.
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

/// The hive the running program sees as HKEY_CURRENT_USER: the user's own, or the
/// administrator's while a program elevated as that account runs.
RegistryKey& ProgramHive() {
    // The choice is made anew on each call, so a TRegistry that is already open follows the flag
    // when it changes.
    return State().overTheShoulder ? State().administratorHive : State().hive;
}

// Callers that leave out the root get the user's own hive, even while ProgramHive would pick the
// administrator's. The walk ignores the readOnly and denied flags; callers check those on the key
// they get back.
RegistryKey* FindKey(const std::string& path, RegistryKey& root = State().hive) {
    RegistryKey* key = &root;
    for (const std::string& part : SplitKeyPath(path)) {
        const auto it = key->subkeys.find(UpperKey(part));
        if (it == key->subkeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

/// The key, made with its missing parents when allowed; null when a key would be needed and
/// cannot be made.
RegistryKey* MakeKey(const std::string& path, bool honourRefusals,
                     RegistryKey& root = State().hive) {
    RegistryKey* key = &root;
    for (const std::string& part : SplitKeyPath(path)) {
        // Indexing inserts an empty slot for a missing part. A refusal below must erase it again,
        // or a later FindKey would find the entry and step into a null key.
        auto& slot = key->subkeys[UpperKey(part)];
        if (!slot) {
            // Here key is still the parent of the part to be made, so it is the parent's flags
            // that refuse. Parts that already exist are walked through without this check.
            if (honourRefusals && (State().cannotCreateKeys || key->readOnly || key->denied)) {
                key->subkeys.erase(UpperKey(part));
                return nullptr;
            }
            slot = std::make_unique<RegistryKey>();
            // The map is indexed by the UpperKey form; the name keeps the spelling used when the
            // key was made.
            slot->name = part;
        }
        key = slot.get();
    }
    return key;
}

// Overwriting replaces type and data but keeps the first spelling of the name: writing "Speed" and
// then "SPEED" leaves one value, still named "Speed".
void StoreValue(RegistryKey& key, const std::string& name, const RegistryValue& value) {
    auto& slot = key.values[UpperKey(name)];
    if (slot.first.empty())
        slot.first = name;
    slot.second = value;
}

const RegistryValue* FindValue(const RegistryKey& key, const std::string& name) {
    const auto it = key.values.find(UpperKey(name));
    return it == key.values.end() ? nullptr : &it->second.second;
}

}  // namespace

void Machine::CreateRegistryKey(const std::string& path) {
    MakeKey(path, false);
}

bool Machine::RegistryKeyExists(const std::string& path) const {
    return FindKey(path) != nullptr;
}

void Machine::SetRegistryValue(const std::string& path, const std::string& name, std::uint32_t type,
                               const std::vector<std::uint8_t>& data) {
    // Without honouring refusals MakeKey never returns null, so the result can be dereferenced,
    // and a value can be set even in a key that refuses the program's writes.
    StoreValue(*MakeKey(path, false), name, RegistryValue{type, data});
}

void Machine::SetRegistryDword(const std::string& path, const std::string& name,
                               std::uint32_t value) {
    // The low byte goes first: 0x12345678 is stored as 78 56 34 12.
    std::vector<std::uint8_t> data(4);
    for (int i = 0; i < 4; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    SetRegistryValue(path, name, kRegDword, data);
}

void Machine::SetRegistryString(const std::string& path, const std::string& name,
                                const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    // The closing zero is part of the data, so "abc" takes four bytes and an empty string one.
    data.push_back(0);
    SetRegistryValue(path, name, kRegSz, data);
}

namespace {

// A missing key and a missing value both give nullopt. The result is a copy, so later writes to
// the hive do not change it.
std::optional<RegistryValue> ValueIn(RegistryKey& root, const std::string& path,
                                     const std::string& name) {
    const RegistryKey* key = FindKey(path, root);
    const RegistryValue* value = key != nullptr ? FindValue(*key, name) : nullptr;
    if (value == nullptr)
        return std::nullopt;
    return *value;
}

}  // namespace

std::optional<RegistryValue> Machine::AdministratorRegistryValue(const std::string& path,
                                                                 const std::string& name) const {
    return ValueIn(state_->administratorHive, path, name);
}

std::optional<RegistryValue> Machine::GetRegistryValue(const std::string& path,
                                                       const std::string& name) const {
    return ValueIn(state_->hive, path, name);
}

std::optional<std::int32_t> Machine::RegistryDword(const std::string& path,
                                                   const std::string& name) const {
    const auto value = GetRegistryValue(path, name);
    // The size must be exactly four bytes here, while TRegistry::ReadInteger also takes shorter
    // data.
    if (!value || value->type != kRegDword || value->data.size() != 4)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(value->data[static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void Machine::SetRegistryKeyReadOnly(const std::string& path, bool readOnly) {
    // A missing key is made first, even when the flag is being cleared. The flag is set on this
    // key alone, not on its subkeys.
    MakeKey(path, false)->readOnly = readOnly;
}

void Machine::SetRegistryKeyDenied(const std::string& path, bool denied) {
    MakeKey(path, false)->denied = denied;
}

void Machine::SetRegistryCannotCreateKeys(bool cannot) {
    state_->cannotCreateKeys = cannot;
}

}  // namespace sim

struct TRegistry::Native {
    bool open = false;
    std::string path;
    bool writable = false;
};

TRegistry::TRegistry() : native_(std::make_unique<Native>()) {}

TRegistry::~TRegistry() {
    CloseKey();
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    // With CanCreate false, a read-only key still opens, but not for writing; with it true, the
    // same key fails to open. The native fields are set only after every check has passed, so a
    // failed call leaves an earlier key open.
    sim::RegistryKey* key = sim::FindKey(Key, sim::ProgramHive());
    bool writable = false;
    if (!CanCreate) {
        if (key == nullptr || key->denied)
            return false;
        writable = !key->readOnly;
    } else {
        if (key == nullptr)
            key = sim::MakeKey(Key, true, sim::ProgramHive());
        if (key == nullptr || key->denied || key->readOnly)
            return false;
        writable = true;
    }
    native_->open = true;
    native_->path = Key;
    native_->writable = writable;
    return true;
}

void TRegistry::CloseKey() {
    native_->open = false;
    native_->path.clear();
    native_->writable = false;
}

int TRegistry::ReadInteger(const String& Name) {
    // The path is looked up again on each read, so a key that has gone ends in the exception
    // below. MachineAlive is tested before ProgramHive touches the state.
    const sim::RegistryKey* key = native_->open && sim::MachineAlive()
                                          ? sim::FindKey(native_->path, sim::ProgramHive())
                                          : nullptr;
    const sim::RegistryValue* value = key != nullptr ? sim::FindValue(*key, Name) : nullptr;
    // Size is tested before type, so a long string raises this error and not the type one. Shorter
    // data fills the low bytes: the single byte 05 reads as 5, and no bytes read as 0.
    if (value == nullptr || value->data.size() > 4) {
        throw ERegistryException(FormatText("Failed to get data for '%s'", Name));
    }
    if (value->type != sim::kRegDword)
        throw ERegistryException(FormatText("Invalid data type for '%s'", Name));
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value->data.size(); ++i)
        bits |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
    return static_cast<int>(bits);
}

namespace {

void WriteValue(bool open, bool writable, const std::string& path, const String& name,
                std::uint32_t type, const std::vector<std::uint8_t>& data) {
    sim::RegistryKey* key = open && writable ? sim::FindKey(path, sim::ProgramHive()) : nullptr;
    // The flags are tested again because the key may have become read-only or denied since OpenKey
    // recorded it as writable.
    if (key == nullptr || key->readOnly || key->denied) {
        throw ERegistryException(FormatText("Failed to set data for '%s'", name));
    }
    sim::StoreValue(*key, name, sim::RegistryValue{type, data});
}

}  // namespace

void TRegistry::WriteInteger(const String& Name, int Value) {
    // Going through unsigned keeps the bit pattern of negative numbers: -2 is stored as FE FF FF
    // FF, and ReadInteger turns it back into -2.
    const auto bits = static_cast<std::uint32_t>(Value);
    std::vector<std::uint8_t> data(4);
    for (int i = 0; i < 4; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    WriteValue(native_->open, native_->writable, native_->path, Name, sim::kRegDword, data);
}

void TRegistry::WriteString(const String& Name, const String& Value) {
    std::vector<std::uint8_t> data(Value.begin(), Value.end());
    data.push_back(0);
    WriteValue(native_->open, native_->writable, native_->path, Name, sim::kRegSz, data);
}
