#include "executable/pe_image.h"

namespace executable {

namespace {

constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
// Windows loads no image with more sections than this.
constexpr std::uint16_t kMaximumSections = 96;

}  // namespace

DataDirectory PeImage::Directory(const Bytes& file, int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= DirectoryCount)
        return {};
    return {Read32(file, DirectoryField(index), "a data directory"),
            Read32(file, DirectoryField(index) + 4, "a data directory")};
}

PeImage ReadPeImage(const Bytes& file) {
    if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z')
        throw ExecutableRefused("is not a Windows program (no MZ header)");
    const std::uint32_t peOffset = Read32(file, 0x3c, "the PE header's offset");
    if (Read32(file, peOffset, "the PE header") != 0x00004550)
        throw ExecutableRefused("is not a Windows program (no PE header)");
    PeImage image;
    image.CoffHeader = peOffset + std::size_t{4};
    const std::uint16_t sectionCount = Read16(file, image.CoffHeader + 2, "the file header");
    const std::uint16_t optionalSize = Read16(file, image.CoffHeader + 16, "the file header");
    image.OptionalHeader = image.CoffHeader + 20;
    const std::uint16_t magic = Read16(file, image.OptionalHeader, "the optional header");
    if (magic != kPe32Magic && magic != kPe32PlusMagic)
        throw ExecutableRefused("is not a Windows program (unknown optional header)");
    image.Pe32Plus = magic == kPe32PlusMagic;
    image.SectionAlignment = Read32(file, image.OptionalHeader + 32, "the optional header");
    image.FileAlignment = Read32(file, image.OptionalHeader + 36, "the optional header");
    image.CheckSum = Read32(file, image.CheckSumField(), "the optional header");
    const std::size_t countField = image.OptionalHeader + (image.Pe32Plus ? 108 : 92);
    image.DirectoryTable = countField + 4;
    image.DirectoryCount = Read32(file, countField, "the optional header");
    if (image.DirectoryTable + 8 * std::size_t{image.DirectoryCount} >
        image.OptionalHeader + optionalSize)
        throw ExecutableRefused("is damaged (its data directories overrun the optional header)");
    const auto isPowerOfTwo = [](std::uint32_t value) {
        return value != 0 && (value & (value - 1)) == 0;
    };
    if (!isPowerOfTwo(image.SectionAlignment) || !isPowerOfTwo(image.FileAlignment))
        throw ExecutableRefused("is damaged (its alignments are not powers of two)");
    if (sectionCount > kMaximumSections)
        throw ExecutableRefused("is damaged (it has more sections than Windows loads)");

    std::size_t header = image.OptionalHeader + optionalSize;
    for (std::uint16_t i = 0; i < sectionCount; ++i, header += 40) {
        Section section;
        section.HeaderOffset = header;
        ReadLittle(file, header, 40, "a section header");
        for (std::size_t c = 0; c < 8 && file[header + c] != 0; ++c)
            section.Name += static_cast<char>(file[header + c]);
        section.VirtualSize = Read32(file, header + 8, "a section header");
        section.VirtualAddress = Read32(file, header + 12, "a section header");
        section.SizeOfRawData = Read32(file, header + 16, "a section header");
        section.PointerToRawData = Read32(file, header + 20, "a section header");
        section.Characteristics = Read32(file, header + 36, "a section header");
        if (section.SizeOfRawData != 0 &&
            std::uint64_t{section.PointerToRawData} + section.SizeOfRawData > file.size())
            throw ExecutableRefused("is truncated (section " + section.Name +
                                    " lies beyond its end)");
        image.Sections.push_back(section);
    }
    return image;
}

std::uint32_t ComputeCheckSum(const Bytes& file, std::size_t checkSumField) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < file.size(); i += 2) {
        if (i == checkSumField || i == checkSumField + 2)
            continue;
        std::uint32_t word = file[i];
        if (i + 1 < file.size())
            word |= static_cast<std::uint32_t>(file[i + 1]) << 8;
        sum += word;
        sum = (sum & 0xffff) + (sum >> 16);
    }
    sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + file.size());
}

}  // namespace executable
