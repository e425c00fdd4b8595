#include "maker/window/dropped_paths.h"

#include <algorithm>
#include <filesystem>

namespace maker {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

bool HasPhotoEnding(const std::string& path, PhotoFormats formats) {
    std::string ending = Utf8(fs::u8path(path).extension());
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    for (const char* known : {".jpg", ".jpeg", ".png"}) {
        if (ending == known)
            return true;
    }
    if (formats == PhotoFormats::WithSystemCodecs) {
        for (const char* known : {".bmp", ".gif", ".tif", ".tiff", ".webp", ".heic", ".heif"}) {
            if (ending == known)
                return true;
        }
    }
    return false;
}

Expanded ExpandPaths(const std::vector<std::string>& paths, PhotoFormats formats) {
    Expanded expanded;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::path folder = fs::u8path(path);
        if (!fs::is_directory(folder, error)) {
            expanded.Photos.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code kindError;
            if (entry->is_regular_file(kindError) && HasPhotoEnding(Utf8(entry->path()), formats))
                found.push_back(Utf8(entry->path()));
        }
        if (error) {
            expanded.Notes.push_back(path + ": the folder cannot be read: " + error.message());
            continue;
        }
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            return Utf8(fs::u8path(a).filename()) < Utf8(fs::u8path(b).filename());
        });
        if (found.empty())
            expanded.Notes.push_back(path + ": the folder holds no photos");
        expanded.Photos.insert(expanded.Photos.end(), found.begin(), found.end());
    }
    return expanded;
}

}  // namespace maker
