// The file system of the simulated machine: full Windows paths (compared
// without regard to case) to bytes, directories that exist, directories that
// refuse writes, and the small ini-file model of WritePrivateProfileStringA
// ("[section]" lines and "key=value" lines, matched without regard to case;
// every other line is kept as it is).
#include <algorithm>
#include <cctype>

#include "platform/sim/state.h"

namespace sim {

namespace {

// Strips spaces and tabs only. Text made up of nothing else gives an empty string.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// Accepts both "\r\n" and "\n" endings. A last line without an ending counts, but a final ending
// adds no empty line: "a\r\n\r\nb" and "a\r\n\r\nb\r\n" both give "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

/// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name) {
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return false;
    const auto close = trimmed.find(']');
    if (close == std::string::npos)
        return false;
    // The first ']' ends the name and whatever follows is ignored, so "[ Main ] x" gives "Main".
    // "[]" is a section with an empty name.
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

/// The key of a "key=value" line, or false.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    // The first '=' splits the line, so "a = b = c" has the key "a" and the value "b = c".
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    // Lines starting with ';' are comments and lines without a key do not count. The outputs are
    // already filled in either case, so callers must check the result first.
    return !key.empty() && key.front() != ';';
}

}  // namespace

// The form in which paths are stored and looked up in the file and directory tables. Only a to z
// change; other bytes must match exactly.
std::string UpperKey(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// Gives one spelling for each place, with no trailing backslash except at a root:
// "C:/App/../Data//a.txt" becomes "C:\Data\a.txt". The case of the letters is kept; UpperKey
// removes it for lookups.
std::string FullPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    std::string drive;
    std::string rest;
    const auto isDrive = [](const std::string& s) {
        return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) != 0 && s[1] == ':';
    };
    if (isDrive(p)) {
        drive = p.substr(0, 2);
        rest = p.substr(2);
    } else if (!p.empty() && p[0] == '\\') {
        // A path from the root takes only the drive of the current directory. That directory must
        // itself start with a drive, or this call would recurse without end; the same holds for
        // the relative case below.
        drive = FullPath(State().config.currentDirectory).substr(0, 2);
        rest = p;
    } else {
        const std::string base = FullPath(State().config.currentDirectory);
        drive = base.substr(0, 2);
        rest = base.substr(2) + "\\" + p;
    }
    std::vector<std::string> parts;
    std::string part;
    const auto flush = [&] {
        // ".." at the root stays at the root, while "." and the empty parts left by doubled
        // backslashes vanish.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (const char c : rest) {
        if (c == '\\') {
            flush();
        } else {
            part += c;
        }
    }
    // The last part has no backslash after it to flush it.
    flush();
    std::string result = drive + "\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += "\\";
        result += parts[i];
    }
    return result;
}

// Expects the form FullPath returns. "C:\App\a.txt" gives "C:\App", "C:\App" gives "C:\" with its
// backslash, and a root gives itself, which callers use to stop climbing.
std::string ParentDirectory(const std::string& fullPath) {
    const auto slash = fullPath.find_last_of('\\');
    if (slash == std::string::npos || slash <= 2)
        return fullPath.substr(0, std::min<std::size_t>(3, fullPath.size()));
    return fullPath.substr(0, slash);
}

bool DirectoryExists(const std::string& fullPath) {
    return State().directories.count(UpperKey(fullPath)) != 0;
}

// A read-only directory refuses even an elevated process; an admin-only one refuses only a process
// that is not elevated. Just this directory is looked up, not its parents, and it need not exist.
bool DirectoryWritable(const std::string& fullPath) {
    const std::string key = UpperKey(fullPath);
    if (State().readOnlyDirectories.count(key) != 0)
        return false;
    return State().elevated || State().adminOnlyDirectories.count(key) == 0;
}

// Returns the whole new text and leaves the input as it was. The key's line is replaced, or else
// added to the section, or else the section is added at the end. Every line of the result ends in
// "\r\n", whatever it had before.
std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<std::string> lines = Lines(text);
    const std::string wantedSection = UpperKey(Trim(section));
    const std::string wantedKey = UpperKey(Trim(key));
    const std::string entry = Trim(key) + "=" + value;
    bool inSection = false;
    bool sectionFound = false;
    bool replaced = false;
    std::size_t lastInSection = 0;
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
        std::string name;
        if (SectionOf(lines[i], name)) {
            // The next header ends the search, so only the first section of that name is changed.
            if (inSection)
                break;
            if (UpperKey(name) == wantedSection) {
                inSection = true;
                sectionFound = true;
                // The header counts as a line of its section, so an entry for an empty section
                // lands right below it.
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        std::string lineKey, lineValue;
        if (KeyOf(lines[i], lineKey, lineValue) && UpperKey(lineKey) == wantedKey) {
            lines[i] = entry;
            replaced = true;
        } else if (!Trim(lines[i]).empty()) {
            // Blank lines are passed over, so a new entry goes above the gap before the next
            // section. In "[A]", "x=1", "", "[B]" this stays at 1, and a new key of A is inserted
            // at index 2.
            lastInSection = i;
        }
    }
    if (!replaced && sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastInSection) + 1, entry);
    } else if (!sectionFound) {
        lines.push_back("[" + Trim(section) + "]");
        lines.push_back(entry);
    }
    std::string result;
    for (const std::string& line : lines)
        result += line + "\r\n";
    return result;
}

// Registers the directory and all its parents: "C:\A\B" adds itself, "C:\A" and "C:\". The loop
// ends at the root, which is its own parent.
void Machine::AddDirectory(const std::string& path) {
    std::string full = FullPath(path);
    for (;;) {
        state_->directories.insert(UpperKey(full));
        const std::string parent = ParentDirectory(full);
        if (parent == full)
            break;
        full = parent;
    }
}

// Creates the directories it needs and replaces a file already there. The write restrictions on
// directories are not consulted here. The entry keeps the path as spelled, beside its upper-case
// key.
void Machine::AddFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string full = FullPath(path);
    AddDirectory(ParentDirectory(full));
    state_->files[UpperKey(full)] = FileEntry{full, bytes};
}

void Machine::AddTextFile(const std::string& path, const std::string& text) {
    AddFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool Machine::FileExists(const std::string& path) const {
    return state_->files.count(UpperKey(FullPath(path))) != 0;
}

// A missing file gives nullopt, an empty one an empty vector.
std::optional<std::vector<std::uint8_t>> Machine::FileBytes(const std::string& path) const {
    const auto it = state_->files.find(UpperKey(FullPath(path)));
    if (it == state_->files.end())
        return std::nullopt;
    return it->second.bytes;
}

std::optional<std::string> Machine::FileText(const std::string& path) const {
    const auto bytes = FileBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void Machine::RemoveFile(const std::string& path) {
    state_->files.erase(UpperKey(FullPath(path)));
}

void Machine::SetDirectoryReadOnly(const std::string& path, bool readOnly) {
    // Stored under the same key that DirectoryWritable looks up; the directory itself is not
    // created.
    const std::string key = UpperKey(FullPath(path));
    if (readOnly) {
        state_->readOnlyDirectories.insert(key);
    } else {
        state_->readOnlyDirectories.erase(key);
    }
}

void Machine::SetDirectoryAdminOnly(const std::string& path, bool adminOnly) {
    const std::string key = UpperKey(FullPath(path));
    if (adminOnly) {
        state_->adminOnlyDirectories.insert(key);
    } else {
        state_->adminOnlyDirectories.erase(key);
    }
}

// Returns the first match, and nullopt if the file, section or key is missing. Later sections of
// the same name are searched too, but SetIniValue writes to the first one, so its entry is found
// before theirs.
std::optional<std::string> Machine::IniValue(const std::string& path, const std::string& section,
                                             const std::string& key) const {
    const auto text = FileText(path);
    if (!text)
        return std::nullopt;
    bool inSection = false;
    for (const std::string& line : Lines(*text)) {
        std::string name;
        if (SectionOf(line, name)) {
            inSection = UpperKey(name) == UpperKey(Trim(section));
            continue;
        }
        std::string lineKey, value;
        if (inSection && KeyOf(line, lineKey, value) && UpperKey(lineKey) == UpperKey(Trim(key)))
            return value;
    }
    return std::nullopt;
}

bool Machine::ScreenSaverActive() const {
    return state_->screenSaverActive;
}

bool Machine::ScreenSaverActiveSaved() const {
    return state_->screenSaverActiveSaved;
}

}  // namespace sim
