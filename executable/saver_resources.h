// A built saver with other pictures, preview, icon and name: the resources that the show, the
// preview, Windows' icon and Windows' Screen Saver list read, replaced in a finished
// Install.exe, everything else left as it was.
#pragma once

#include <string>
#include <vector>

#include "executable/bytes.h"

namespace executable {

/// The show's places "A" to "S", each a JPEG resource.
constexpr int kPictureCount = 19;

struct SaverResources {
    std::vector<Bytes> Pictures;  // JPEG files for "A" to "S", in that order
    Bytes Preview;                // the JPEG file for "CPL"
    Bytes IconFile;               // an .ico file: it becomes icon group 1 and its images
    std::string Name;             // UTF-8; string resource 1
};

/// The saver `installExe` with these resources in place of its own. Refuses (ExecutableRefused)
/// a file that is not such a saver, an icon file it cannot read, or a name with a problem.
Bytes ReplaceSaverResources(const Bytes& installExe, const SaverResources& replacement);

/// The saver's name (string resource 1) in UTF-8, or "" when it has none.
std::string ReadSaverName(const Bytes& executableFile);

}  // namespace executable
