// The one way a saver of one's photos is made, for every front end (photoset on the host,
// MakeSaver.exe on Windows): the photos made into pictures, put into a built Install.exe, and
// the file written whole or not at all. The same request gives the same bytes everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fitting.h"

namespace photoset {

struct SaverRequest {
    std::vector<std::string> Photos;  // 1 to 19 photo files (UTF-8 paths), in show order
    FitMode Mode = FitMode::Fit;
    std::string Name = "quorlix1";  // the name in Windows' Screen Saver list (UTF-8)
    // Reads the formats other than JPEG and PNG (the system's codecs on Windows); none: they
    // are refused by name. Called on worker threads.
    OtherFormatReader OtherFormats;
};

/// A photo that cannot be used, and why (the reason follows the path: "is empty").
struct PhotoRefusal {
    std::string Path;
    std::string Reason;
};

/// The saver's bytes, or why it was not made: per-photo refusals, or one refusal of the
/// whole request (no photos, too many, the name, cancelled, the Install.exe given).
struct MadeSaver {
    std::vector<std::uint8_t> Bytes;
    std::vector<PhotoRefusal> Refusals;
    std::string Refusal;

    bool Made() const { return Refusals.empty() && Refusal.empty(); }
};

/// What Refusal says when `cancelled` answered true.
inline constexpr char kCancelled[] = "cancelled";

/// Makes the saver: every photo read, turned and fitted (several at once, within the decode
/// memory budget), then put with the first photo's preview and icon and the name into
/// `installExe`. `progress` (may be empty) is called after each photo with (done, total), from
/// a worker thread; `cancelled` (may be empty) is polled before each photo and before the
/// saver is put together.
MadeSaver MakeSaverFile(const SaverRequest& request, const std::vector<std::uint8_t>& installExe,
                        const std::function<void(int, int)>& progress,
                        const std::function<bool()>& cancelled);

/// Writes the file whole or not at all: into a temporary file beside it, then put in its
/// place. Returns "" when written, else the failure in words; the file at `path` is then left
/// as it was and no temporary file remains.
std::string WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace photoset
