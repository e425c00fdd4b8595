// The registry, rooted at the current user's hive.
#pragma once

#include <memory>

#include "platform/exceptions.h"
#include "platform/types.h"

/// A registry object: a root (HKEY_CURRENT_USER) and at most one open key.
class TRegistry : public TObject {
public:
    /// A new object with root HKEY_CURRENT_USER and no key open.
    TRegistry();
    /// Closes the open key.
    ~TRegistry() override;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    /// Opens Key below the root. Without CanCreate: full access, or read access when full
    /// access is refused; false when the key is missing or cannot be opened; never creates.
    /// With CanCreate: full access, creating an ordinary lasting key when missing.
    bool OpenKey(const String& Key, bool CanCreate);
    /// Closes the open key, if any.
    void CloseKey();
    /// The value's 32-bit integer when it exists as REG_DWORD. Otherwise ERegistryException:
    /// "Failed to get data for '%s'" when it is missing or holds more than 4 bytes,
    /// "Invalid data type for '%s'" when it has another type and at most 4 bytes.
    int ReadInteger(const String& Name);
    /// Creates or replaces the value as REG_DWORD; "Failed to set data for '%s'" when refused.
    void WriteInteger(const String& Name, int Value);
    /// Creates or replaces the value as REG_SZ; "Failed to set data for '%s'" when refused.
    void WriteString(const String& Name, const String& Value);

    struct Native;  // backend state: the open key

private:
    std::unique_ptr<Native> native_;
};
