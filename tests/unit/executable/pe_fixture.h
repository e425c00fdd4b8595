// Small Windows executables made byte by byte: headers, a code section, an optional resource
// section and relocations after it, enough for the resource editor to read and lay out.
#pragma once

#include <cstdint>
#include <vector>

#include "executable/resource_tree.h"

namespace pe_fixture {

constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kCodeAddress = 0x1000;
constexpr std::uint32_t kResourceAddress = 0x2000;

/// A relocation block of two entries, as a linker writes one.
std::vector<std::uint8_t> SomeRelocations();

struct Options {
    bool WithResources = true;
    bool WithRelocations = true;
    bool Pe32Plus = true;
    bool WithCheckSum = false;
    /// The resource section's raw size as GNU ld writes it: its contents' size, not rounded up
    /// to the file alignment (the file is padded all the same).
    bool UnroundedResourceSize = false;
    std::vector<executable::Resource> Resources;
    std::vector<std::uint8_t> Relocations = SomeRelocations();
};

/// The executable's bytes.
std::vector<std::uint8_t> Make(const Options& options);

/// A few resources of the kinds a saver has: pictures, an icon group and its images, a string
/// block and a manifest.
std::vector<executable::Resource> SaverLikeResources();

}  // namespace pe_fixture
