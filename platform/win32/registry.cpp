// TRegistry over advapi32, rooted at HKEY_CURRENT_USER, with at most one open
// key. Opening without creating falls back from full to read access; values
// are read and written as REG_DWORD and REG_SZ only. No other roots, no
// deleting, no enumeration.
#include <cstring>

#include "platform/win32/native.h"

struct TRegistry::Native {
    HKEY key = nullptr;
};

namespace {

/// The key's path below the root, without a leading backslash.
String BelowRoot(const String& key) {
    return !key.empty() && key[0] == '\\' ? key.substr(1) : key;
}

}  // namespace

TRegistry::TRegistry() : native_(std::make_unique<Native>()) {}

TRegistry::~TRegistry() {
    CloseKey();
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    const String path = BelowRoot(Key);
    HKEY key = nullptr;
    LONG result;
    if (CanCreate) {
        result = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    } else {
        result = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
        if (result == ERROR_ACCESS_DENIED)
            result = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    }
    if (result != ERROR_SUCCESS)
        return false;
    CloseKey();
    native_->key = key;
    return true;
}

void TRegistry::CloseKey() {
    if (native_->key == nullptr)
        return;
    RegCloseKey(native_->key);
    native_->key = nullptr;
}

int TRegistry::ReadInteger(const String& Name) {
    BYTE data[4] = {};
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    const LONG result = native_->key == nullptr ? ERROR_INVALID_HANDLE
                                                : RegQueryValueExA(native_->key, Name.c_str(),
                                                                   nullptr, &type, data, &size);
    // Missing, or more than 4 bytes (ERROR_MORE_DATA).
    if (result != ERROR_SUCCESS)
        throw ERegistryException(FormatText("Failed to get data for '%s'", Name));
    if (type != REG_DWORD)
        throw ERegistryException(FormatText("Invalid data type for '%s'", Name));
    std::uint32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return static_cast<int>(value);
}

void TRegistry::WriteInteger(const String& Name, int Value) {
    const auto value = static_cast<DWORD>(Value);
    const LONG result =
            native_->key == nullptr
                    ? ERROR_INVALID_HANDLE
                    : RegSetValueExA(native_->key, Name.c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (result != ERROR_SUCCESS)
        throw ERegistryException(FormatText("Failed to set data for '%s'", Name));
}

void TRegistry::WriteString(const String& Name, const String& Value) {
    const LONG result =
            native_->key == nullptr
                    ? ERROR_INVALID_HANDLE
                    : RegSetValueExA(
                              native_->key, Name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(Value.c_str()),
                              static_cast<DWORD>(Value.size() + 1));  // with the terminating zero
    if (result != ERROR_SUCCESS)
        throw ERegistryException(FormatText("Failed to set data for '%s'", Name));
}
