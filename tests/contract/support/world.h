// What the contract tests need below the platform's interface, implemented once per backend:
// world_sim.cpp over the simulated machine, world_win32.cpp over Windows. The tests themselves
// use platform/*.h only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace contract {

/// Prepares the platform for the next test: a fresh simulated machine with the test resources;
/// on Windows the process's platform lasts across tests and the test's registry key is removed.
void FreshPlatform();

/// A clock in milliseconds that runs as the platform's pauses do: the simulated machine's on the
/// simulation, the performance counter on Windows.
double Milliseconds();

/// The JPEG resource that both backends serve: a 32 by 16 picture of four 16 by 8 quadrants,
/// red, green (top) and blue, white (bottom).
constexpr const char* kQuadrantsResource = "QUADRANTS";

/// Below HKEY_CURRENT_USER: the key the registry tests own (removed before each test).
constexpr const char* kRegistryKey = "Software\\quorlix1 contract tests";

/// The folder the file tests own (emptied before each test); it exists.
constexpr const char* kFolder = "C:\\quorlix1 contract";
/// Writes a file with these bytes.
void PutFile(const String& path, const std::vector<std::uint8_t>& bytes);
/// A file's bytes, or none when it is missing.
std::optional<std::vector<std::uint8_t>> FileContents(const String& path);

/// A registry value as stored.
struct StoredValue {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    friend bool operator==(const StoredValue& a, const StoredValue& b) {
        return a.type == b.type && a.data == b.data;
    }
};
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegDwordBigEndian = 5;

/// Creates the key below HKEY_CURRENT_USER (with its parents).
void CreateRegistryKey(const String& key);
/// Stores a value of any type under HKEY_CURRENT_USER\key, creating the key.
void StoreRegistryValue(const String& key, const String& name, const StoredValue& value);
/// The value as stored, or none when it or its key is missing.
std::optional<StoredValue> RegistryValue(const String& key, const String& name);
/// True when the key exists below HKEY_CURRENT_USER.
bool RegistryKeyExists(const String& key);
/// Removes the key and everything below it, if it exists.
void RemoveRegistryTree(const String& key);

}  // namespace contract
