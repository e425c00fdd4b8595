// What "Make saver…" does off the window's thread: the shared maker makes the saver's bytes
// from the photos, the name and the built Install.exe, and the file is written whole or not
// at all; the outcome is told in words for the status line.
#pragma once

#include <cstdint>
#include <vector>

#include "maker/window/maker_window.h"

namespace maker {

/// otherFormats reads the photos that are neither JPEG nor PNG (the system's codecs), if any.
SaverOutcome MakeAndWrite(const SaverOrder& order, const std::vector<std::uint8_t>& installExe,
                          const std::function<void(int done, int total)>& progress,
                          const std::function<bool()>& cancelled,
                          const photoset::OtherFormatReader& otherFormats = {});

}  // namespace maker
