// The built saver (both presets' Install.exe) with other pictures, icon and name: what the
// show, Windows' icon and its Screen Saver list read is replaced, everything else stays, the
// same input gives the same bytes, and names are taken or refused by the rules.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "executable/pe_image.h"
#include "executable/resource_section.h"
#include "executable/saver_name.h"
#include "executable/saver_resources.h"

namespace {

using executable::Bytes;
using executable::ExecutableRefused;
using executable::Resource;
using executable::ResourceId;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kBuiltSavers[] = {SAVER_TEST_WIN64_EXE, SAVER_TEST_WIN32_EXE};

Bytes BuiltSaver(const char* path) {
    Bytes file = ReadBytes(path);
    if (file.empty())
        ADD_FAILURE() << path << " is missing: build the win64 and win32 presets first";
    return file;
}

/// An icon file of two images (16 and 32 pixels wide), each image's bytes distinct.
Bytes IconFile() {
    Bytes file{0, 0, 1, 0, 2, 0};
    const std::uint32_t first = 6 + 2 * 16;
    for (const int size : {16, 32}) {
        const Bytes entry{static_cast<std::uint8_t>(size),
                          static_cast<std::uint8_t>(size),
                          0,
                          0,
                          1,
                          0,
                          32,
                          0};
        file.insert(file.end(), entry.begin(), entry.end());
        executable::AppendLittle(file, 40 + size, 4);
        executable::AppendLittle(file, size == 16 ? first : first + 56, 4);
    }
    for (const int size : {16, 32})
        file.insert(file.end(), static_cast<std::size_t>(40 + size),
                    static_cast<std::uint8_t>(size));
    return file;
}

executable::SaverResources Replacement(const std::string& name) {
    executable::SaverResources replacement;
    for (int i = 0; i < executable::kPictureCount; ++i)
        replacement.Pictures.push_back(
                Bytes(1000 + static_cast<std::size_t>(i) * 4099, static_cast<std::uint8_t>(i)));
    replacement.Preview = Bytes(777, 0xcc);
    replacement.IconFile = IconFile();
    replacement.Name = name;
    return replacement;
}

const Resource* Find(const std::vector<Resource>& resources, const ResourceId& type,
                     const ResourceId& name) {
    for (const Resource& resource : resources) {
        if (resource.Type == type && resource.Name == name)
            return &resource;
    }
    return nullptr;
}

TEST(SaverResources, TheBuiltSaverIsNamedQuorlix1) {
    for (const char* path : kBuiltSavers) {
        SCOPED_TRACE(path);
        EXPECT_EQ(executable::ReadSaverName(BuiltSaver(path)), "quorlix1");
    }
}

TEST(SaverResources, ReplacesPicturesIconAndNameAndKeepsTheRest) {
    const std::string name = "Пример José 漢字 🌅";
    const executable::SaverResources replacement = Replacement(name);
    for (const char* path : kBuiltSavers) {
        SCOPED_TRACE(path);
        const Bytes original = BuiltSaver(path);
        if (original.empty())
            continue;
        const Bytes made = executable::ReplaceSaverResources(original, replacement);
        const std::vector<Resource> before = executable::ReadExecutableResources(original);
        const std::vector<Resource> after = executable::ReadExecutableResources(made);

        for (int i = 0; i <= executable::kPictureCount; ++i) {
            const std::string picture = i < executable::kPictureCount
                                                ? std::string(1, static_cast<char>('A' + i))
                                                : "CPL";
            const Resource* resource = Find(after, ResourceId::Of("JPEG"), ResourceId::Of(picture));
            ASSERT_NE(resource, nullptr) << picture;
            EXPECT_EQ(resource->Data, i < executable::kPictureCount
                                              ? replacement.Pictures[static_cast<std::size_t>(i)]
                                              : replacement.Preview)
                    << picture;
        }
        EXPECT_EQ(executable::ReadSaverName(made), name);

        // The icon group names the icon file's images, in its order, with the file's entries.
        const Resource* group =
                Find(after, ResourceId::Of(executable::kIconGroupType), ResourceId::Of(1));
        ASSERT_NE(group, nullptr);
        const Bytes& icon = replacement.IconFile;
        ASSERT_EQ(executable::Read16(group->Data, 4, "count"), 2);
        int icons = 0;
        for (const Resource& resource : after)
            icons += resource.Type == ResourceId::Of(executable::kIconType) ? 1 : 0;
        EXPECT_EQ(icons, 2);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::size_t entry = 6 + 14 * i;
            EXPECT_TRUE(std::equal(group->Data.begin() + static_cast<std::ptrdiff_t>(entry),
                                   group->Data.begin() + static_cast<std::ptrdiff_t>(entry + 12),
                                   icon.begin() + static_cast<std::ptrdiff_t>(6 + 16 * i)));
            const std::uint16_t number = executable::Read16(group->Data, entry + 12, "number");
            const Resource* image =
                    Find(after, ResourceId::Of(executable::kIconType), ResourceId::Of(number));
            ASSERT_NE(image, nullptr);
            const std::uint32_t offset = executable::Read32(icon, 6 + 16 * i + 12, "offset");
            const std::uint32_t size = executable::Read32(icon, 6 + 16 * i + 8, "size");
            EXPECT_EQ(image->Data, Bytes(icon.begin() + offset, icon.begin() + offset + size));
            EXPECT_EQ(image->Language, group->Language);
        }

        // Every other resource (the manifest, the version texts) is as it was.
        for (const Resource& resource : before) {
            const bool replaced = resource.Type == ResourceId::Of("JPEG") ||
                                  resource.Type == ResourceId::Of(executable::kIconType) ||
                                  resource.Type == ResourceId::Of(executable::kIconGroupType) ||
                                  resource.Type == ResourceId::Of(executable::kStringType);
            if (replaced)
                continue;
            const Resource* kept = Find(after, resource.Type, resource.Name);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->Data, resource.Data);
            EXPECT_EQ(kept->Language, resource.Language);
        }
        // The sections before the resources keep their bytes; the relocations move unchanged.
        const executable::PeImage imageBefore = executable::ReadPeImage(original);
        const executable::PeImage imageAfter = executable::ReadPeImage(made);
        ASSERT_EQ(imageBefore.Sections.size(), imageAfter.Sections.size());
        for (std::size_t s = 0; s < imageBefore.Sections.size(); ++s) {
            const executable::Section& a = imageBefore.Sections[s];
            const executable::Section& b = imageAfter.Sections[s];
            SCOPED_TRACE(a.Name);
            EXPECT_EQ(a.Name, b.Name);
            if (a.Name == ".rsrc")
                continue;
            EXPECT_EQ(a.VirtualSize, b.VirtualSize);
            EXPECT_EQ(a.SizeOfRawData, b.SizeOfRawData);
            EXPECT_TRUE(std::equal(original.begin() + a.PointerToRawData,
                                   original.begin() + a.PointerToRawData + a.SizeOfRawData,
                                   made.begin() + b.PointerToRawData));
        }
    }
}

TEST(SaverResources, TheSameInputGivesTheSameBytes) {
    const executable::SaverResources replacement = Replacement("Lake");
    for (const char* path : kBuiltSavers) {
        SCOPED_TRACE(path);
        const Bytes original = BuiltSaver(path);
        if (original.empty())
            continue;
        const Bytes made = executable::ReplaceSaverResources(original, replacement);
        EXPECT_EQ(made, executable::ReplaceSaverResources(original, replacement));
        // Made from a made saver, the result is the same file.
        EXPECT_EQ(made, executable::ReplaceSaverResources(made, replacement));
    }
}

TEST(SaverResources, RefusesWhatIsNotTheSaver) {
    const Bytes original = BuiltSaver(kBuiltSavers[0]);
    if (original.empty())
        return;
    executable::SaverResources badIcon = Replacement("Lake");
    badIcon.IconFile = Bytes{0, 0, 2, 0, 1, 0};
    executable::SaverResources iconBeyondItsEnd = Replacement("Lake");
    iconBeyondItsEnd.IconFile.resize(60);
    executable::SaverResources tooFew = Replacement("Lake");
    tooFew.Pictures.pop_back();
    struct Case {
        const char* What;
        Bytes File;
        executable::SaverResources Replacement;
        const char* Reason;
    } cases[] = {
            {"not an icon", original, badIcon, "cannot take the icon (the file is not an icon)"},
            {"an icon cut short", original, iconBeyondItsEnd,
             "cannot take the icon (an image lies beyond the file's end)"},
            {"18 pictures", original, tooFew, "needs 19 pictures"},
            {"a long name", original, Replacement(std::string(41, 'x')),
             "cannot take the name: the name has 41 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            executable::ReplaceSaverResources(c.File, c.Replacement);
            ADD_FAILURE() << "not refused";
        } catch (const ExecutableRefused& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(c.Reason), std::string::npos)
                    << refusal.what();
        }
    }
}

TEST(SaverName, TakesOneToFortyCharactersWithoutControlCharacters) {
    struct Case {
        std::string Name;
        std::string Problem;  // "" when taken
    } cases[] = {
            {"quorlix1", ""},
            {"x", ""},
            {std::string(40, 'x'), ""},
            {"Пример José 漢字", ""},
            // 40 characters of three and four bytes each count as 40, not by their bytes.
            {[] {
                 std::string s;
                 for (int i = 0; i < 40; ++i)
                     s += "漢";
                 return s;
             }(),
             ""},
            {[] {
                 std::string s;
                 for (int i = 0; i < 40; ++i)
                     s += "🌅";
                 return s;
             }(),
             ""},
            {"", "the name is empty"},
            {std::string(41, 'x'), "the name has 41 characters, more than 40"},
            {[] {
                 std::string s;
                 for (int i = 0; i < 41; ++i)
                     s += "漢";
                 return s;
             }(),
             "the name has 41 characters, more than 40"},
            {"tab\there", "the name holds a control character (U+0009)"},
            {"line\nbreak", "the name holds a control character (U+000A)"},
            {std::string("nul\0x", 5), "the name holds a control character (U+0000)"},
            {"del\x7f", "the name holds a control character (U+007F)"},
            {"c1\xc2\x85", "the name holds a control character (U+0085)"},
            {"\xff\xfe", "the name is not valid UTF-8 text"},
            {"cut \xe6\xbc", "the name is not valid UTF-8 text"},
            {"overlong \xc0\xaf", "the name is not valid UTF-8 text"},
            {"surrogate \xed\xa0\x80", "the name is not valid UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(executable::NameProblem(c.Name), c.Problem);
    }
    EXPECT_EQ(executable::NameInUtf16("a漢🌅"), u"a漢🌅");
}

}  // namespace
