#include "executable/resource_tree.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace executable {

namespace {

constexpr std::uint32_t kHighBit = 0x80000000U;
// A resource name longer than this is not one a resource compiler makes.
constexpr std::uint16_t kMaximumNameLength = 256;

struct Reader {
    const Bytes& Section;
    std::uint32_t Address;
    std::set<std::uint32_t> Visited;  // directories seen, so a loop is refused
    std::vector<Resource> Found;

    ResourceId IdAt(std::uint32_t field) {
        if ((field & kHighBit) == 0)
            return ResourceId::Of(static_cast<std::uint16_t>(field));
        const std::size_t offset = field & ~kHighBit;
        const std::uint16_t length = Read16(Section, offset, "a resource name");
        if (length == 0 || length > kMaximumNameLength)
            throw ExecutableRefused("has a damaged resource directory (a name's length)");
        ResourceId id;
        for (std::uint16_t i = 0; i < length; ++i)
            id.Text.push_back(
                    static_cast<char16_t>(Read16(Section, offset + 2 + 2 * i, "a resource name")));
        return id;
    }

    void ReadDirectory(std::uint32_t offset, int level, Resource& path) {
        if (!Visited.insert(offset).second)
            throw ExecutableRefused("has a damaged resource directory (it loops)");
        const std::uint16_t named = Read16(Section, offset + 12, "a resource directory");
        const std::uint16_t numbered = Read16(Section, offset + 14, "a resource directory");
        for (std::uint32_t i = 0; i < std::uint32_t{named} + numbered; ++i) {
            const std::size_t entry = offset + 16 + 8 * std::size_t{i};
            const std::uint32_t nameField = Read32(Section, entry, "a resource directory entry");
            const std::uint32_t target = Read32(Section, entry + 4, "a resource directory entry");
            const bool isDirectory = (target & kHighBit) != 0;
            if (isDirectory != (level < 2))
                throw ExecutableRefused("has a damaged resource directory (its depth)");
            if (level == 0)
                path.Type = IdAt(nameField);
            else if (level == 1)
                path.Name = IdAt(nameField);
            else
                path.Language = static_cast<std::uint16_t>(nameField);
            if (isDirectory) {
                ReadDirectory(target & ~kHighBit, level + 1, path);
                continue;
            }
            const std::uint32_t dataAddress = Read32(Section, target, "a resource data entry");
            const std::uint32_t size = Read32(Section, target + 4, "a resource data entry");
            path.CodePage = Read32(Section, target + 8, "a resource data entry");
            if (dataAddress < Address || dataAddress - Address > Section.size() ||
                Section.size() - (dataAddress - Address) < size)
                throw ExecutableRefused(
                        "has a resource whose data lies outside its resource section");
            const auto begin = Section.begin() + (dataAddress - Address);
            path.Data.assign(begin, begin + size);
            Found.push_back(path);
        }
    }
};

void AppendName(Bytes& out, const std::u16string& text) {
    AppendLittle(out, text.size(), 2);
    for (const char16_t unit : text)
        AppendLittle(out, unit, 2);
}

void Pad(Bytes& out, std::size_t alignment) {
    out.resize(AlignUp(out.size(), alignment), 0);
}

}  // namespace

ResourceId ResourceId::Of(const std::string& ascii) {
    return {0, std::u16string(ascii.begin(), ascii.end())};
}

bool ResourceId::operator<(const ResourceId& other) const {
    const bool text = !Text.empty();
    const bool otherText = !other.Text.empty();
    if (text != otherText)
        return text;
    return text ? Text < other.Text : Number < other.Number;
}

std::vector<Resource> ReadResources(const Bytes& section, std::uint32_t sectionAddress) {
    Reader reader{section, sectionAddress, {}, {}};
    Resource path;
    reader.ReadDirectory(0, 0, path);
    return std::move(reader.Found);
}

Bytes WriteResources(std::vector<Resource> resources, std::uint32_t sectionAddress) {
    std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        if (!(a.Type == b.Type))
            return a.Type < b.Type;
        if (!(a.Name == b.Name))
            return a.Name < b.Name;
        return a.Language < b.Language;
    });
    // The tree: types, the names of each type, the languages of each name (indices into
    // `resources`), in the sorted order.
    struct NameGroup {
        ResourceId Name;
        std::vector<std::size_t> Languages;
    };
    struct TypeGroup {
        ResourceId Type;
        std::vector<NameGroup> Names;
    };
    std::vector<TypeGroup> types;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        if (types.empty() || !(types.back().Type == resource.Type))
            types.push_back({resource.Type, {}});
        std::vector<NameGroup>& names = types.back().Names;
        if (names.empty() || !(names.back().Name == resource.Name))
            names.push_back({resource.Name, {}});
        else if (resources[names.back().Languages.back()].Language == resource.Language)
            throw ExecutableRefused("would hold the same resource twice");
        names.back().Languages.push_back(i);
    }

    // Sizes first: the directories (breadth first), then the names, the data entries, the data.
    const auto directorySize = [](std::size_t entries) { return 16 + 8 * entries; };
    std::size_t directoriesEnd = directorySize(types.size());
    for (const TypeGroup& type : types) {
        directoriesEnd += directorySize(type.Names.size());
        for (const NameGroup& name : type.Names)
            directoriesEnd += directorySize(name.Languages.size());
    }
    Bytes names;  // the texts, placed at directoriesEnd
    const auto nameField = [&](const ResourceId& id) -> std::uint32_t {
        if (id.Text.empty())
            return id.Number;
        const std::size_t offset = directoriesEnd + names.size();
        AppendName(names, id.Text);
        return static_cast<std::uint32_t>(offset) | kHighBit;
    };

    Bytes directories;
    const auto appendHeader = [&](std::size_t named, std::size_t numbered) {
        AppendLittle(directories, 0, 4);  // characteristics
        AppendLittle(directories, 0, 4);  // time stamp: none, so the bytes stay the same
        AppendLittle(directories, 0, 4);  // version
        AppendLittle(directories, named, 2);
        AppendLittle(directories, numbered, 2);
    };
    const auto countNamed = [](const auto& groups, const auto& idOf) {
        return static_cast<std::size_t>(
                std::count_if(groups.begin(), groups.end(),
                              [&](const auto& group) { return !idOf(group).Text.empty(); }));
    };
    // Offsets of each type's and each name's directory.
    std::vector<std::size_t> typeDirectory;
    std::vector<std::vector<std::size_t>> nameDirectory;
    std::size_t next = directorySize(types.size());
    for (const TypeGroup& type : types) {
        typeDirectory.push_back(next);
        next += directorySize(type.Names.size());
    }
    for (const TypeGroup& type : types) {
        nameDirectory.emplace_back();
        for (const NameGroup& name : type.Names) {
            nameDirectory.back().push_back(next);
            next += directorySize(name.Languages.size());
        }
    }
    // Data entries follow the names; their offsets are known once the names are.
    std::vector<std::size_t> dataEntryOfResource(resources.size());

    const auto typeIdOf = [](const TypeGroup& group) -> const ResourceId& { return group.Type; };
    const auto nameIdOf = [](const NameGroup& group) -> const ResourceId& { return group.Name; };
    appendHeader(countNamed(types, typeIdOf), types.size() - countNamed(types, typeIdOf));
    for (std::size_t t = 0; t < types.size(); ++t) {
        AppendLittle(directories, nameField(types[t].Type), 4);
        AppendLittle(directories, typeDirectory[t] | kHighBit, 4);
    }
    for (std::size_t t = 0; t < types.size(); ++t) {
        const std::vector<NameGroup>& group = types[t].Names;
        appendHeader(countNamed(group, nameIdOf), group.size() - countNamed(group, nameIdOf));
        for (std::size_t n = 0; n < group.size(); ++n) {
            AppendLittle(directories, nameField(group[n].Name), 4);
            AppendLittle(directories, nameDirectory[t][n] | kHighBit, 4);
        }
    }
    Pad(names, 4);
    const std::size_t dataEntries = directoriesEnd + names.size();
    std::size_t entryIndex = 0;
    for (const TypeGroup& type : types) {
        for (const NameGroup& name : type.Names) {
            appendHeader(0, name.Languages.size());
            for (const std::size_t index : name.Languages) {
                dataEntryOfResource[index] = dataEntries + 16 * entryIndex++;
                AppendLittle(directories, resources[index].Language, 4);
                AppendLittle(directories, dataEntryOfResource[index], 4);
            }
        }
    }

    Bytes out = std::move(directories);
    out.insert(out.end(), names.begin(), names.end());
    // The data entries, then each resource's data at an 8-byte boundary.
    std::size_t dataAt = AlignUp(dataEntries + 16 * resources.size(), 8);
    for (const Resource& resource : resources) {
        AppendLittle(out, sectionAddress + dataAt, 4);
        AppendLittle(out, resource.Data.size(), 4);
        AppendLittle(out, resource.CodePage, 4);
        AppendLittle(out, 0, 4);
        dataAt = AlignUp(dataAt + resource.Data.size(), 8);
    }
    for (const Resource& resource : resources) {
        Pad(out, 8);
        out.insert(out.end(), resource.Data.begin(), resource.Data.end());
    }
    return out;
}

}  // namespace executable
