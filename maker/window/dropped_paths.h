// What the window takes from a set of paths (dropped, or picked in the open dialog): files as
// they are, and each folder's photo files sorted by name. Paths are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "photo_set.h"

namespace maker {

using photoset::HasPhotoEnding;
using photoset::PhotoFormats;

struct Expanded {
    std::vector<std::string> Photos;
    std::vector<std::string> Notes;  // one line per folder that gave nothing
};

/// The photos these paths name, in order: a file stands for itself (its content decides later
/// whether it is a photo), a folder for its photo files by name (not its subfolders).
Expanded ExpandPaths(const std::vector<std::string>& paths, PhotoFormats formats);

}  // namespace maker
