// The bytes of a module's resource, read the way a program reads them: found, loaded, locked,
// sized, copied and freed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

namespace contract {

/// The bytes of resource Name of Type in Module, or empty when it cannot be found.
inline std::vector<std::uint8_t> ResourceBytes(HMODULE Module, const char* Name, const char* Type) {
    const HRSRC found = FindResourceA(Module, Name, Type);
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(Module, found);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
    const DWORD size = SizeofResource(Module, found);
    std::vector<std::uint8_t> copy(bytes, bytes + size);
    FreeResource(loaded);
    return copy;
}

}  // namespace contract
