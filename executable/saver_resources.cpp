#include "executable/saver_resources.h"

#include <algorithm>
#include <set>

#include "executable/resource_section.h"
#include "executable/saver_name.h"

namespace executable {

namespace {

constexpr std::uint16_t kIconGroup = 1;
// String resources lie in blocks of 16: string n in block n / 16 + 1, at place n % 16.
constexpr std::uint16_t kNameBlock = 1;
constexpr int kNamePlace = 1;

std::string PictureName(int index) {
    return index < kPictureCount ? std::string(1, static_cast<char>('A' + index)) : "CPL";
}

Resource* Find(std::vector<Resource>& resources, const ResourceId& type, const ResourceId& name) {
    const auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
        return r.Type == type && r.Name == name;
    });
    return found == resources.end() ? nullptr : &*found;
}

void ReplacePictures(std::vector<Resource>& resources, const SaverResources& replacement) {
    const ResourceId jpeg = ResourceId::Of("JPEG");
    for (int i = 0; i <= kPictureCount; ++i) {
        const ResourceId name = ResourceId::Of(PictureName(i));
        bool found = false;
        for (Resource& resource : resources) {
            if (resource.Type == jpeg && resource.Name == name) {
                resource.Data = i < kPictureCount
                                        ? replacement.Pictures[static_cast<std::size_t>(i)]
                                        : replacement.Preview;
                found = true;
            }
        }
        if (!found)
            throw ExecutableRefused("is not the saver (it has no picture " + PictureName(i) + ")");
    }
}

/// An .ico file's images: each entry's 12 header bytes and its image bytes.
struct IconImage {
    Bytes Header;  // width, height, colours, reserved, planes, bits per pixel, size
    Bytes Data;
};

std::vector<IconImage> ReadIconFile(const Bytes& file) {
    if (Read16(file, 0, "the icon file's header") != 0 ||
        Read16(file, 2, "the icon file's header") != 1)
        throw ExecutableRefused("cannot take the icon (the file is not an icon)");
    const std::uint16_t count = Read16(file, 4, "the icon file's header");
    if (count == 0)
        throw ExecutableRefused("cannot take the icon (the file holds no image)");
    std::vector<IconImage> images;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * std::size_t{i};
        ReadLittle(file, entry, 16, "an icon file entry");
        const std::uint32_t size = Read32(file, entry + 8, "an icon file entry");
        const std::uint32_t offset = Read32(file, entry + 12, "an icon file entry");
        if (offset > file.size() || file.size() - offset < size)
            throw ExecutableRefused("cannot take the icon (an image lies beyond the file's end)");
        images.push_back({Bytes(file.begin() + static_cast<std::ptrdiff_t>(entry),
                                file.begin() + static_cast<std::ptrdiff_t>(entry + 12)),
                          Bytes(file.begin() + offset, file.begin() + offset + size)});
    }
    return images;
}

/// The icon numbers an icon group names.
std::vector<std::uint16_t> GroupMembers(const Bytes& group) {
    const std::uint16_t count = Read16(group, 4, "the icon group");
    std::vector<std::uint16_t> members;
    for (std::uint16_t i = 0; i < count; ++i)
        members.push_back(Read16(group, 6 + 14 * std::size_t{i} + 12, "the icon group"));
    return members;
}

void ReplaceIcon(std::vector<Resource>& resources, const Bytes& iconFile) {
    const std::vector<IconImage> images = ReadIconFile(iconFile);
    Resource* group = Find(resources, ResourceId::Of(kIconGroupType), ResourceId::Of(kIconGroup));
    if (group == nullptr)
        throw ExecutableRefused("is not the saver (it has no icon)");
    const std::uint16_t language = group->Language;
    const std::vector<std::uint16_t> old = GroupMembers(group->Data);
    const std::set<std::uint16_t> oldMembers(old.begin(), old.end());
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [&](const Resource& r) {
                                       return r.Type == ResourceId::Of(kIconType) &&
                                              r.Name.Text.empty() &&
                                              oldMembers.count(r.Name.Number) != 0;
                                   }),
                    resources.end());
    std::set<std::uint16_t> taken;
    for (const Resource& r : resources) {
        if (r.Type == ResourceId::Of(kIconType) && r.Name.Text.empty())
            taken.insert(r.Name.Number);
    }
    Bytes groupData;
    AppendLittle(groupData, 0, 2);
    AppendLittle(groupData, 1, 2);
    AppendLittle(groupData, images.size(), 2);
    std::uint16_t number = 1;
    std::vector<Resource> added;
    for (const IconImage& image : images) {
        while (taken.count(number) != 0)
            ++number;
        if (number == 0)
            throw ExecutableRefused("cannot take the icon (no icon numbers left)");
        groupData.insert(groupData.end(), image.Header.begin(), image.Header.end());
        AppendLittle(groupData, number, 2);
        added.push_back(
                {ResourceId::Of(kIconType), ResourceId::Of(number), language, 0, image.Data});
        taken.insert(number);
    }
    // `group` may point into memory the erase moved; find it again.
    Find(resources, ResourceId::Of(kIconGroupType), ResourceId::Of(kIconGroup))->Data = groupData;
    resources.insert(resources.end(), added.begin(), added.end());
}

/// The 16 strings of a string block (absent ones empty).
std::vector<std::u16string> ReadStringBlock(const Bytes& block) {
    std::vector<std::u16string> strings(16);
    std::size_t at = 0;
    for (std::u16string& text : strings) {
        if (at >= block.size())
            break;
        const std::uint16_t length = Read16(block, at, "a string block");
        at += 2;
        for (std::uint16_t i = 0; i < length; ++i, at += 2)
            text.push_back(static_cast<char16_t>(Read16(block, at, "a string block")));
    }
    return strings;
}

Bytes WriteStringBlock(const std::vector<std::u16string>& strings) {
    Bytes block;
    for (const std::u16string& text : strings) {
        AppendLittle(block, text.size(), 2);
        for (const char16_t unit : text)
            AppendLittle(block, unit, 2);
    }
    return block;
}

void ReplaceName(std::vector<Resource>& resources, const std::string& name) {
    const std::string problem = NameProblem(name);
    if (!problem.empty())
        throw ExecutableRefused("cannot take the name: " + problem);
    Resource* block = Find(resources, ResourceId::Of(kStringType), ResourceId::Of(kNameBlock));
    if (block == nullptr)
        throw ExecutableRefused("is not the saver (it has no name)");
    std::vector<std::u16string> strings = ReadStringBlock(block->Data);
    strings[kNamePlace] = NameInUtf16(name);
    block->Data = WriteStringBlock(strings);
}

}  // namespace

Bytes ReplaceSaverResources(const Bytes& installExe, const SaverResources& replacement) {
    if (replacement.Pictures.size() != static_cast<std::size_t>(kPictureCount))
        throw ExecutableRefused("needs " + std::to_string(kPictureCount) + " pictures");
    return EditExecutableResources(installExe, [&](std::vector<Resource>& resources) {
        ReplacePictures(resources, replacement);
        ReplaceIcon(resources, replacement.IconFile);
        ReplaceName(resources, replacement.Name);
    });
}

std::string ReadSaverName(const Bytes& executableFile) {
    std::vector<Resource> resources = ReadExecutableResources(executableFile);
    const Resource* block =
            Find(resources, ResourceId::Of(kStringType), ResourceId::Of(kNameBlock));
    if (block == nullptr)
        return "";
    const std::u16string text = ReadStringBlock(block->Data)[kNamePlace];
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (point >= 0xd800 && point < 0xdc00 && i + 1 < text.size())
            point = 0x10000 + ((point - 0xd800) << 10) + (text[++i] - 0xdc00);
        if (point < 0x80) {
            utf8 += static_cast<char>(point);
        } else if (point < 0x800) {
            utf8 += static_cast<char>(0xc0 | (point >> 6));
            utf8 += static_cast<char>(0x80 | (point & 0x3f));
        } else if (point < 0x10000) {
            utf8 += static_cast<char>(0xe0 | (point >> 12));
            utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
            utf8 += static_cast<char>(0x80 | (point & 0x3f));
        } else {
            utf8 += static_cast<char>(0xf0 | (point >> 18));
            utf8 += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
            utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
            utf8 += static_cast<char>(0x80 | (point & 0x3f));
        }
    }
    return utf8;
}

}  // namespace executable
