#include "maker/window/dropped_paths.h"

#include <filesystem>

namespace maker {

Expanded ExpandPaths(const std::vector<std::string>& paths, PhotoFormats formats) {
    Expanded expanded;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::u8path(path), error)) {
            expanded.Photos.push_back(path);
            continue;
        }
        try {
            const std::vector<std::string> found = photoset::FolderPhotos(path, formats);
            if (found.empty())
                expanded.Notes.push_back(path + ": the folder holds no photos");
            expanded.Photos.insert(expanded.Photos.end(), found.begin(), found.end());
        } catch (const photoset::PhotoRefused& refusal) {
            expanded.Notes.push_back(refusal.what());
        }
    }
    return expanded;
}

}  // namespace maker
