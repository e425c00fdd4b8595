#include "pe_fixture.h"

#include <string>

#include "executable/bytes.h"
#include "executable/pe_image.h"

namespace pe_fixture {

using executable::AlignUp;
using executable::AppendLittle;
using executable::Bytes;
using executable::Resource;
using executable::ResourceId;
using executable::WriteLittle;

namespace {

struct SectionSpec {
    const char* Name;
    std::uint32_t Address;
    Bytes Contents;
    std::uint32_t Characteristics;
};

}  // namespace

Bytes SomeRelocations() {
    Bytes block;
    AppendLittle(block, 0x1000, 4);  // the page
    AppendLittle(block, 12, 4);      // the block's size
    AppendLittle(block, 0xa008, 2);  // two 64-bit addresses to move
    AppendLittle(block, 0xa010, 2);
    return block;
}

Bytes Make(const Options& options) {
    std::vector<SectionSpec> sections;
    sections.push_back({".text", kCodeAddress, Bytes(0x180, 0xc3), 0x60000020});
    std::uint32_t next = kResourceAddress;
    if (options.WithResources) {
        Bytes contents = executable::WriteResources(options.Resources, kResourceAddress);
        sections.push_back({".rsrc", next, contents, 0x40000040});
        next += static_cast<std::uint32_t>(AlignUp(contents.size(), kSectionAlignment));
    }
    if (options.WithRelocations)
        sections.push_back({".reloc", next, options.Relocations, 0x42000040});

    const std::size_t optionalSize = options.Pe32Plus ? 240 : 224;
    Bytes file(64, 0);
    file[0] = 'M';
    file[1] = 'Z';
    WriteLittle(file, 0x3c, 64, 4);
    AppendLittle(file, 0x00004550, 4);
    AppendLittle(file, options.Pe32Plus ? 0x8664 : 0x14c, 2);
    AppendLittle(file, sections.size(), 2);
    AppendLittle(file, 0, 4 * 3);
    AppendLittle(file, optionalSize, 2);
    AppendLittle(file, 0x22, 2);
    const std::size_t optional = file.size();
    file.resize(optional + optionalSize, 0);
    WriteLittle(file, optional, options.Pe32Plus ? 0x20b : 0x10b, 2);
    WriteLittle(file, optional + 32, kSectionAlignment, 4);
    WriteLittle(file, optional + 36, kFileAlignment, 4);
    const std::size_t countField = optional + (options.Pe32Plus ? 108 : 92);
    WriteLittle(file, countField, 16, 4);
    const std::size_t directories = countField + 4;
    std::size_t headers = file.size();
    file.resize(headers + 40 * sections.size(), 0);
    WriteLittle(file, optional + 60, kFileAlignment, 4);  // size of the headers

    std::uint32_t initialized = 0;
    std::uint32_t imageEnd = 0;
    file.resize(AlignUp(file.size(), kFileAlignment), 0);
    for (const SectionSpec& section : sections) {
        const bool unrounded =
                options.UnroundedResourceSize && std::string(section.Name) == ".rsrc";
        const std::uint32_t raw = static_cast<std::uint32_t>(
                unrounded ? section.Contents.size()
                          : AlignUp(section.Contents.size(), kFileAlignment));
        const std::size_t header = headers;
        headers += 40;
        for (std::size_t c = 0; section.Name[c] != 0; ++c)
            file[header + c] = static_cast<std::uint8_t>(section.Name[c]);
        WriteLittle(file, header + 8, section.Contents.size(), 4);
        WriteLittle(file, header + 12, section.Address, 4);
        WriteLittle(file, header + 16, raw, 4);
        WriteLittle(file, header + 20, file.size(), 4);
        WriteLittle(file, header + 36, section.Characteristics, 4);
        if ((section.Characteristics & 0x40) != 0)
            initialized += raw;
        file.insert(file.end(), section.Contents.begin(), section.Contents.end());
        file.resize(AlignUp(file.size(), kFileAlignment), 0);
        imageEnd = static_cast<std::uint32_t>(
                AlignUp(section.Address + section.Contents.size(), kSectionAlignment));
        const std::string name = section.Name;
        const int directory = name == ".rsrc"    ? executable::kResourceDirectory
                              : name == ".reloc" ? executable::kRelocationDirectory
                                                 : -1;
        if (directory >= 0) {
            WriteLittle(file, directories + 8 * static_cast<std::size_t>(directory),
                        section.Address, 4);
            WriteLittle(file, directories + 8 * static_cast<std::size_t>(directory) + 4,
                        section.Contents.size(), 4);
        }
    }
    WriteLittle(file, optional + 8, initialized, 4);
    WriteLittle(file, optional + 56, imageEnd, 4);
    if (options.WithCheckSum)
        WriteLittle(file, optional + 64, executable::ComputeCheckSum(file, optional + 64), 4);
    return file;
}

std::vector<Resource> SaverLikeResources() {
    std::vector<Resource> resources;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                             "K", "L", "M", "N", "O", "P", "Q", "R", "S", "CPL"})
        resources.push_back(
                {ResourceId::Of("JPEG"), ResourceId::Of(name), 0x409, 0, Bytes(37, 0xd8)});
    // An icon group of two images, numbers 1 and 2.
    Bytes group{0, 0, 1, 0, 2, 0};
    for (std::uint16_t number : {1, 2}) {
        const Bytes entry{16, 16, 0, 0, 1, 0, 32, 0, 8, 0, 0, 0};
        group.insert(group.end(), entry.begin(), entry.end());
        AppendLittle(group, number, 2);
        resources.push_back({ResourceId::Of(executable::kIconType), ResourceId::Of(number), 0x409,
                             0, Bytes(8, static_cast<std::uint8_t>(number))});
    }
    resources.push_back(
            {ResourceId::Of(executable::kIconGroupType), ResourceId::Of(1), 0x409, 0, group});
    Bytes strings;
    for (int i = 0; i < 16; ++i) {
        const std::u16string text = i == 1 ? u"quorlix1" : i == 2 ? u"other" : u"";
        AppendLittle(strings, text.size(), 2);
        for (char16_t unit : text)
            AppendLittle(strings, unit, 2);
    }
    resources.push_back(
            {ResourceId::Of(executable::kStringType), ResourceId::Of(1), 0x409, 0, strings});
    resources.push_back({ResourceId::Of(24), ResourceId::Of(1), 0x409, 0, Bytes(300, '<')});
    return resources;
}

}  // namespace pe_fixture
