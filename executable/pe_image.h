// The headers of a Windows executable (PE32 or PE32+) that an edit of its resources touches:
// where each header field lies in the file, the sections and the data directories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "executable/bytes.h"

namespace executable {

/// The data directories this editor reads or moves.
constexpr int kSecurityDirectory = 4;
constexpr int kResourceDirectory = 2;
constexpr int kRelocationDirectory = 5;

struct Section {
    std::string Name;
    std::size_t HeaderOffset = 0;  // where its 40-byte header lies in the file
    std::uint32_t VirtualSize = 0;
    std::uint32_t VirtualAddress = 0;
    std::uint32_t SizeOfRawData = 0;
    std::uint32_t PointerToRawData = 0;
    std::uint32_t Characteristics = 0;
};

struct DataDirectory {
    std::uint32_t VirtualAddress = 0;
    std::uint32_t Size = 0;
};

struct PeImage {
    std::size_t CoffHeader = 0;      // the file header after "PE\0\0"
    std::size_t OptionalHeader = 0;  // the optional header
    bool Pe32Plus = false;
    std::uint32_t SectionAlignment = 0;
    std::uint32_t FileAlignment = 0;
    std::uint32_t CheckSum = 0;
    std::size_t DirectoryTable = 0;  // the first data directory
    std::uint32_t DirectoryCount = 0;
    std::vector<Section> Sections;

    DataDirectory Directory(const Bytes& file, int index) const;

    // Where the optional header's fields lie (the same in PE32 and PE32+).
    std::size_t SizeOfInitializedDataField() const { return OptionalHeader + 8; }
    std::size_t SizeOfImageField() const { return OptionalHeader + 56; }
    std::size_t CheckSumField() const { return OptionalHeader + 64; }
    std::size_t DirectoryField(int index) const {
        return DirectoryTable + 8 * static_cast<std::size_t>(index);
    }
};

/// Reads the headers; refuses a file that is not a Windows program or whose headers are cut
/// short or point beyond the file.
PeImage ReadPeImage(const Bytes& file);

/// The checksum the optional header carries for these bytes (the field itself left out).
std::uint32_t ComputeCheckSum(const Bytes& file, std::size_t checkSumField);

}  // namespace executable
