// The resource editor on small executables made here: the section written anew, what follows
// it moved, the headers brought up to date, and the files it refuses, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "executable/pe_image.h"
#include "executable/resource_section.h"
#include "pe_fixture.h"

namespace {

using executable::Bytes;
using executable::ExecutableRefused;
using executable::Read32;
using executable::Resource;
using executable::ResourceId;

std::vector<Resource> Sorted(std::vector<Resource> resources) {
    std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        if (!(a.Type == b.Type))
            return a.Type < b.Type;
        if (!(a.Name == b.Name))
            return a.Name < b.Name;
        return a.Language < b.Language;
    });
    return resources;
}

void ExpectSameResources(const std::vector<Resource>& expected,
                         const std::vector<Resource>& actual) {
    const std::vector<Resource> a = Sorted(expected);
    const std::vector<Resource> b = Sorted(actual);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i].Type == b[i].Type) << i;
        EXPECT_TRUE(a[i].Name == b[i].Name) << i;
        EXPECT_EQ(a[i].Language, b[i].Language) << i;
        EXPECT_EQ(a[i].CodePage, b[i].CodePage) << i;
        EXPECT_EQ(a[i].Data, b[i].Data) << i;
    }
}

std::vector<Resource> WithNamedOnes() {
    std::vector<Resource> resources = pe_fixture::SaverLikeResources();
    resources.push_back(
            {ResourceId{0, u"Пример"}, ResourceId{0, u"漢字"}, 0x419, 1251, Bytes{1, 2, 3}});
    resources.push_back({ResourceId::Of("JPEG"), ResourceId::Of("A"), 0x407, 0, Bytes{9}});
    return resources;
}

TEST(ResourceTree, ReadsBackWhatItWrites) {
    const std::vector<Resource> resources = WithNamedOnes();
    const Bytes section = executable::WriteResources(resources, 0x5000);
    ExpectSameResources(resources, executable::ReadResources(section, 0x5000));
    // The order the resources come in makes no difference to the bytes.
    std::vector<Resource> reversed(resources.rbegin(), resources.rend());
    EXPECT_EQ(section, executable::WriteResources(reversed, 0x5000));
}

TEST(ResourceTree, RefusesTheSameResourceTwice) {
    std::vector<Resource> resources = pe_fixture::SaverLikeResources();
    resources.push_back(resources.front());
    EXPECT_THROW(executable::WriteResources(resources, 0x2000), ExecutableRefused);
}

struct Layout {
    executable::PeImage Image;
    const executable::Section* Resources = nullptr;
    const executable::Section* Relocations = nullptr;
};

Layout Read(const Bytes& file) {
    Layout layout{executable::ReadPeImage(file)};
    for (const executable::Section& section : layout.Image.Sections) {
        if (section.Name == ".rsrc")
            layout.Resources = &section;
        if (section.Name == ".reloc")
            layout.Relocations = &section;
    }
    return layout;
}

// Grows the resources past several alignments, then shrinks them back below the original.
// A linker may leave the resources' raw size unrounded: the relocations still land on the file
// alignment, which the format requires of every section's place in the file.
TEST(ResourceSection, MovesTheRelocationsAndUpdatesTheHeaders) {
    for (const bool pe32Plus : {true, false}) {
        for (const bool checkSum : {false, true}) {
            for (const bool unrounded : {false, true}) {
                SCOPED_TRACE(std::string(pe32Plus ? "PE32+" : "PE32") +
                             (checkSum ? " with checksum" : "") +
                             (unrounded ? ", resources' raw size unrounded" : ""));
                pe_fixture::Options options;
                options.Pe32Plus = pe32Plus;
                options.WithCheckSum = checkSum;
                options.UnroundedResourceSize = unrounded;
                options.Resources = pe_fixture::SaverLikeResources();
                const Bytes original = pe_fixture::Make(options);
                for (const std::size_t size : {std::size_t{9000}, std::size_t{3}}) {
                    SCOPED_TRACE("picture A of " + std::to_string(size) + " bytes");
                    const Bytes edited = executable::EditExecutableResources(
                            original, [&](std::vector<Resource>& r) {
                                for (Resource& resource : r) {
                                    if (resource.Name == ResourceId::Of("A"))
                                        resource.Data = Bytes(size, 0x5a);
                                }
                            });
                    const Layout before = Read(original);
                    const Layout after = Read(edited);
                    ASSERT_NE(after.Resources, nullptr);
                    ASSERT_NE(after.Relocations, nullptr);
                    const executable::Section& rsrc = *after.Resources;
                    const executable::Section& reloc = *after.Relocations;
                    EXPECT_EQ(rsrc.PointerToRawData, before.Resources->PointerToRawData);
                    EXPECT_EQ(rsrc.SizeOfRawData % pe_fixture::kFileAlignment, 0U);
                    EXPECT_GE(rsrc.SizeOfRawData, rsrc.VirtualSize);
                    EXPECT_EQ(reloc.PointerToRawData, rsrc.PointerToRawData + rsrc.SizeOfRawData);
                    EXPECT_EQ(reloc.PointerToRawData % pe_fixture::kFileAlignment, 0U);
                    EXPECT_EQ(reloc.VirtualAddress,
                              executable::AlignUp(rsrc.VirtualAddress + rsrc.VirtualSize,
                                                  pe_fixture::kSectionAlignment));
                    // The relocations' bytes moved unchanged, and their directory with them.
                    EXPECT_TRUE(std::equal(options.Relocations.begin(), options.Relocations.end(),
                                           edited.begin() + reloc.PointerToRawData));
                    EXPECT_EQ(after.Image.Directory(edited, executable::kRelocationDirectory)
                                      .VirtualAddress,
                              reloc.VirtualAddress);
                    EXPECT_EQ(after.Image.Directory(edited, executable::kResourceDirectory).Size,
                              rsrc.VirtualSize);
                    EXPECT_EQ(Read32(edited, after.Image.SizeOfImageField(), "size"),
                              executable::AlignUp(reloc.VirtualAddress + reloc.VirtualSize,
                                                  pe_fixture::kSectionAlignment));
                    // Everything before the resources keeps its bytes, but for the header fields.
                    const executable::Section& code = after.Image.Sections.front();
                    EXPECT_TRUE(std::equal(
                            original.begin() + code.PointerToRawData,
                            original.begin() + code.PointerToRawData + code.SizeOfRawData,
                            edited.begin() + code.PointerToRawData));
                    EXPECT_EQ(Read32(edited, after.Image.CheckSumField(), "checksum"),
                              checkSum ? executable::ComputeCheckSum(edited,
                                                                     after.Image.CheckSumField())
                                       : 0U);
                    EXPECT_EQ(
                            Read32(edited, after.Image.SizeOfInitializedDataField(), "initialized"),
                            Read32(original, before.Image.SizeOfInitializedDataField(),
                                   "initialized") +
                                    rsrc.SizeOfRawData - before.Resources->SizeOfRawData);
                    EXPECT_EQ(edited.size(),
                              std::size_t{reloc.PointerToRawData} + reloc.SizeOfRawData);
                    ExpectSameResources(
                            executable::ReadExecutableResources(edited),
                            executable::ReadResources(Bytes(edited.begin() + rsrc.PointerToRawData,
                                                            edited.begin() + rsrc.PointerToRawData +
                                                                    rsrc.VirtualSize),
                                                      rsrc.VirtualAddress));
                }
            }
        }
    }
}

TEST(ResourceSection, AnUnchangedListGivesTheSameBytes) {
    pe_fixture::Options options;
    options.Resources = WithNamedOnes();
    const Bytes original = pe_fixture::Make(options);
    EXPECT_EQ(executable::EditExecutableResources(original, [](std::vector<Resource>&) {}),
              original);
}

TEST(ResourceSection, ResourcesAsTheLastSection) {
    pe_fixture::Options options;
    options.WithRelocations = false;
    options.Resources = pe_fixture::SaverLikeResources();
    const Bytes edited = executable::EditExecutableResources(
            pe_fixture::Make(options), [](std::vector<Resource>& r) {
                r.push_back({ResourceId::Of(10), ResourceId::Of(7), 0, 0, Bytes(5000, 1)});
            });
    const Layout after = Read(edited);
    EXPECT_EQ(Read32(edited, after.Image.SizeOfImageField(), "size"),
              executable::AlignUp(after.Resources->VirtualAddress + after.Resources->VirtualSize,
                                  pe_fixture::kSectionAlignment));
    EXPECT_EQ(executable::ReadExecutableResources(edited).size(),
              pe_fixture::SaverLikeResources().size() + 1);
}

/// The fixture with one change made to its bytes.
Bytes Changed(const std::function<void(Bytes&, const executable::PeImage&)>& change) {
    pe_fixture::Options options;
    options.Resources = pe_fixture::SaverLikeResources();
    Bytes file = pe_fixture::Make(options);
    const executable::PeImage image = executable::ReadPeImage(file);
    change(file, image);
    return file;
}

Bytes Cut(std::size_t size) {
    return Changed([&](Bytes& file, const executable::PeImage&) {
        file.resize(std::min(size, file.size()));
    });
}

std::size_t ResourceStart() {
    pe_fixture::Options options;
    options.Resources = pe_fixture::SaverLikeResources();
    const Bytes file = pe_fixture::Make(options);
    return Read(file).Resources->PointerToRawData;
}

TEST(ResourceSection, RefusesWhatItCannotEditWithTheReason) {
    pe_fixture::Options noResources;
    noResources.WithResources = false;
    pe_fixture::Options noRelocationDirectory;
    struct Case {
        const char* What;
        Bytes File;
        const char* Reason;
    } cases[] = {
            {"a text file", Bytes(200, 'x'), "is not a Windows program (no MZ header)"},
            {"an empty file", Bytes(), "is not a Windows program (no MZ header)"},
            {"MZ without PE", Changed([](Bytes& f, const executable::PeImage& image) {
                 f[image.CoffHeader - 4] = 'X';
             }),
             "is not a Windows program (no PE header)"},
            {"no resources", pe_fixture::Make(noResources), "has no resources"},
            {"cut in the DOS header", Cut(40), "is not a Windows program"},
            {"cut in the file header", Cut(80),
             "is truncated (the file header lies beyond its end)"},
            {"cut in the optional header", Cut(120),
             "is truncated (the optional header lies beyond its end)"},
            {"cut in the section table", Cut(340),
             "is truncated (a section header lies beyond its end)"},
            {"cut in the resources", Cut(ResourceStart() + 100),
             "is truncated (section .rsrc lies beyond its end)"},
            {"a directory that loops", Changed([](Bytes& f, const executable::PeImage&) {
                 // The root's first entry points back at the root.
                 const std::size_t root = ResourceStart();
                 executable::WriteLittle(f, root + 16 + 4, 0x80000000U, 4);
             }),
             "has a damaged resource directory (it loops)"},
            {"data outside the section", Changed([](Bytes& f, const executable::PeImage&) {
                 // The first data entry follows the directories and names; find it by its address.
                 const std::size_t root = ResourceStart();
                 for (std::size_t at = root; at + 4 <= f.size(); at += 4) {
                     const std::uint32_t value = executable::Read32(f, at, "x");
                     if (value > pe_fixture::kResourceAddress &&
                         value < pe_fixture::kResourceAddress + 0x1000) {
                         executable::WriteLittle(f, at, 0x9000, 4);
                         break;
                     }
                 }
             }),
             "has a resource whose data lies outside its resource section"},
            {"signed", Changed([](Bytes& f, const executable::PeImage& image) {
                 executable::WriteLittle(
                         f, image.DirectoryField(executable::kSecurityDirectory) + 4, 100, 4);
             }),
             "is signed"},
            {"a section after the resources that is not the relocations",
             Changed([](Bytes& f, const executable::PeImage& image) {
                 executable::WriteLittle(f, image.DirectoryField(executable::kRelocationDirectory),
                                         0, 8);
             }),
             "has a section after its resources (.reloc) that cannot move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            executable::EditExecutableResources(c.File, [](std::vector<Resource>&) {});
            ADD_FAILURE() << "not refused";
        } catch (const ExecutableRefused& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(c.Reason), std::string::npos)
                    << refusal.what();
        }
    }
}

// Every length of a cut file is refused, never read beyond its end (the sanitizers' run of
// this test would catch such a read).
TEST(ResourceSection, EveryCutIsRefused) {
    pe_fixture::Options options;
    options.Resources = pe_fixture::SaverLikeResources();
    const Bytes whole = pe_fixture::Make(options);
    std::size_t refused = 0;
    std::size_t cuts = 0;
    for (std::size_t size = 0; size < whole.size(); size += 7, ++cuts) {
        try {
            executable::EditExecutableResources(
                    Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                    [](std::vector<Resource>&) {});
        } catch (const ExecutableRefused&) {
            ++refused;
        }
    }
    // The last section's bytes reach the file's end, so every cut leaves a section short.
    EXPECT_EQ(refused, cuts);
}

}  // namespace
