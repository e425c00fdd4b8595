#include "executable/resource_section.h"

#include <algorithm>

#include "executable/pe_image.h"

namespace executable {

namespace {

constexpr std::uint32_t kInitializedData = 0x00000040;

struct Located {
    PeImage Image;
    std::size_t Index = 0;  // the resource section's
    Bytes Contents;         // its bytes as loaded, up to its virtual size
};

Located Locate(const Bytes& file) {
    Located located{ReadPeImage(file), 0, {}};
    const PeImage& image = located.Image;
    const DataDirectory resources = image.Directory(file, kResourceDirectory);
    if (resources.VirtualAddress == 0 || resources.Size == 0)
        throw ExecutableRefused("has no resources");
    const auto section = std::find_if(
            image.Sections.begin(), image.Sections.end(),
            [&](const Section& s) { return s.VirtualAddress == resources.VirtualAddress; });
    if (section == image.Sections.end())
        throw ExecutableRefused("has no resource section (its resources share a section)");
    located.Index = static_cast<std::size_t>(section - image.Sections.begin());
    const std::size_t loaded = std::min(section->VirtualSize, section->SizeOfRawData);
    const auto begin = file.begin() + section->PointerToRawData;
    located.Contents.assign(begin, begin + loaded);
    return located;
}

/// The bytes the resource section takes in the file: its raw size, which the format wants a
/// multiple of the file alignment and a linker may leave short of one, rounded up over the zeros
/// that pad it, but never over anything else (the next section, the symbols, other data).
/// Measured so, what follows keeps its alignment when it moves.
std::size_t RoomInFile(const Bytes& file, const PeImage& image, std::size_t index,
                       std::uint32_t symbols) {
    const Section& resources = image.Sections[index];
    const std::size_t start = resources.PointerToRawData;
    const std::size_t rawEnd = start + resources.SizeOfRawData;
    std::size_t end = std::min<std::size_t>(
            start + AlignUp(std::size_t{resources.SizeOfRawData}, image.FileAlignment),
            file.size());
    for (std::size_t i = index + 1; i < image.Sections.size(); ++i) {
        const Section& later = image.Sections[i];
        if (later.SizeOfRawData != 0 && later.PointerToRawData >= start)
            end = std::min<std::size_t>(end, later.PointerToRawData);
    }
    if (symbols >= rawEnd)
        end = std::min<std::size_t>(end, symbols);
    if (end < rawEnd || !std::all_of(file.begin() + static_cast<std::ptrdiff_t>(rawEnd),
                                     file.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](std::uint8_t byte) { return byte == 0; }))
        return resources.SizeOfRawData;
    return end - start;
}

}  // namespace

std::vector<Resource> ReadExecutableResources(const Bytes& file) {
    const Located located = Locate(file);
    return ReadResources(located.Contents, located.Image.Sections[located.Index].VirtualAddress);
}

Bytes EditExecutableResources(const Bytes& file,
                              const std::function<void(std::vector<Resource>&)>& edit) {
    const Located located = Locate(file);
    const PeImage& image = located.Image;
    const Section& resourceSection = image.Sections[located.Index];
    if (image.Directory(file, kSecurityDirectory).Size != 0)
        throw ExecutableRefused("is signed (an edit would break its signature)");

    // Only the relocations may follow the resources: nothing refers to where they lie but their
    // data directory, so they can move.
    const DataDirectory relocations = image.Directory(file, kRelocationDirectory);
    const std::size_t sectionCount = image.Sections.size();
    for (std::size_t i = located.Index + 1; i < sectionCount; ++i) {
        const Section& later = image.Sections[i];
        const bool onlyRelocations = later.VirtualAddress == relocations.VirtualAddress &&
                                     relocations.Size <= later.VirtualSize;
        if (!onlyRelocations || later.VirtualAddress < resourceSection.VirtualAddress ||
            later.PointerToRawData <
                    resourceSection.PointerToRawData + resourceSection.SizeOfRawData)
            throw ExecutableRefused("has a section after its resources (" + later.Name +
                                    ") that cannot move");
    }
    for (std::size_t i = 0; i < located.Index; ++i) {
        if (image.Sections[i].PointerToRawData > resourceSection.PointerToRawData)
            throw ExecutableRefused("has its sections out of order in the file");
    }

    std::vector<Resource> resources =
            ReadResources(located.Contents, resourceSection.VirtualAddress);
    edit(resources);
    const Bytes contents = WriteResources(std::move(resources), resourceSection.VirtualAddress);
    if (contents.size() > 0x7fffffffU - resourceSection.VirtualAddress)
        throw ExecutableRefused("would grow beyond what a Windows program may hold");

    const std::uint32_t newVirtualSize = static_cast<std::uint32_t>(contents.size());
    const std::uint32_t newRawSize =
            static_cast<std::uint32_t>(AlignUp(contents.size(), image.FileAlignment));
    const std::uint32_t symbols = Read32(file, image.CoffHeader + 8, "the file header");
    const std::size_t oldRoom = RoomInFile(file, image, located.Index, symbols);
    // What follows the resources moves by this much, and so stays on the file alignment.
    const std::int64_t rawShift = std::int64_t{newRawSize} - static_cast<std::int64_t>(oldRoom);
    const std::int64_t virtualShift =
            static_cast<std::int64_t>(AlignUp(newVirtualSize, image.SectionAlignment)) -
            static_cast<std::int64_t>(AlignUp(resourceSection.VirtualSize, image.SectionAlignment));

    // The file up to the resources, the new resources, then what followed them, moved.
    const std::size_t oldEnd = std::size_t{resourceSection.PointerToRawData} + oldRoom;
    Bytes out(file.begin(), file.begin() + resourceSection.PointerToRawData);
    out.insert(out.end(), contents.begin(), contents.end());
    out.resize(std::size_t{resourceSection.PointerToRawData} + newRawSize, 0);
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(oldEnd), file.end());

    WriteLittle(out, resourceSection.HeaderOffset + 8, newVirtualSize, 4);
    WriteLittle(out, resourceSection.HeaderOffset + 16, newRawSize, 4);
    WriteLittle(out, image.DirectoryField(kResourceDirectory) + 4, newVirtualSize, 4);
    std::uint64_t imageEnd = AlignUp(std::uint64_t{resourceSection.VirtualAddress} + newVirtualSize,
                                     image.SectionAlignment);
    for (std::size_t i = located.Index + 1; i < sectionCount; ++i) {
        const Section& later = image.Sections[i];
        const std::uint64_t address =
                static_cast<std::uint64_t>(later.VirtualAddress + virtualShift);
        WriteLittle(out, later.HeaderOffset + 12, address, 4);
        if (later.SizeOfRawData != 0)
            WriteLittle(out, later.HeaderOffset + 20,
                        static_cast<std::uint64_t>(later.PointerToRawData + rawShift), 4);
        imageEnd = AlignUp(address + later.VirtualSize, image.SectionAlignment);
    }
    if (located.Index + 1 < sectionCount)
        WriteLittle(out, image.DirectoryField(kRelocationDirectory),
                    static_cast<std::uint64_t>(relocations.VirtualAddress + virtualShift), 4);
    WriteLittle(out, image.SizeOfImageField(), imageEnd, 4);
    if ((resourceSection.Characteristics & kInitializedData) != 0) {
        const std::uint32_t initialized =
                Read32(out, image.SizeOfInitializedDataField(), "the optional header");
        WriteLittle(out, image.SizeOfInitializedDataField(),
                    static_cast<std::uint32_t>(std::int64_t{initialized} + newRawSize -
                                               resourceSection.SizeOfRawData),
                    4);
    }
    // A symbol table kept after the sections moves with them.
    if (symbols != 0 && symbols >= oldEnd)
        WriteLittle(out, image.CoffHeader + 8, static_cast<std::uint64_t>(symbols + rawShift), 4);
    if (image.CheckSum != 0)
        WriteLittle(out, image.CheckSumField(), ComputeCheckSum(out, image.CheckSumField()), 4);
    return out;
}

}  // namespace executable
