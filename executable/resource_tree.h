// A resource section read into a flat list of resources (type, name, language, bytes) and
// written back as a section of its own: directories, names, data entries and data, each in a
// fixed order, so that the same list always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "executable/bytes.h"

namespace executable {

/// A resource type or name: a number, or a text (UTF-16) when Text is not empty.
struct ResourceId {
    std::uint16_t Number = 0;
    std::u16string Text;

    static ResourceId Of(std::uint16_t number) { return {number, {}}; }
    static ResourceId Of(const std::string& ascii);
    bool operator==(const ResourceId& other) const {
        return Number == other.Number && Text == other.Text;
    }
    /// Texts before numbers, texts by their UTF-16 units, numbers ascending: the order the
    /// system's look-up expects.
    bool operator<(const ResourceId& other) const;
};

struct Resource {
    ResourceId Type;
    ResourceId Name;
    std::uint16_t Language = 0;
    std::uint32_t CodePage = 0;
    Bytes Data;
};

constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kStringType = 6;
constexpr std::uint16_t kIconGroupType = 14;

/// Reads the resource directory of a section whose bytes are `section`, loaded at
/// `sectionAddress`; every resource's data must lie inside the section. Refuses a damaged
/// directory (out of bounds, a loop, deeper than three levels).
std::vector<Resource> ReadResources(const Bytes& section, std::uint32_t sectionAddress);

/// The section's bytes for these resources, loaded at `sectionAddress`.
Bytes WriteResources(std::vector<Resource> resources, std::uint32_t sectionAddress);

}  // namespace executable
