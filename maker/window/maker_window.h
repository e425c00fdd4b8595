// The maker's window: MakeSaver.exe started without arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fitting.h"

namespace maker {

/// What the window asks the maker's core for when the user makes a saver.
struct SaverOrder {
    std::vector<std::string> Photos;  // UTF-8 paths, in the list's order
    photoset::FitMode Mode = photoset::FitMode::Fit;
    std::string Name;    // UTF-8
    std::string Target;  // the file to write, UTF-8
};

/// How making it ended: written, cancelled (no file left), or a failure in words.
struct SaverOutcome {
    enum class Kind { Written, Cancelled, Failed };
    Kind What = Kind::Failed;
    std::string Message;
};

/// Makes and writes the saver; runs off the window's thread, reports progress and stops soon
/// after `cancelled` answers true, leaving the target as it was.
using SaverMaker = std::function<SaverOutcome(
        const SaverOrder& order, const std::function<void(int done, int total)>& progress,
        const std::function<bool()>& cancelled)>;

/// Shows the window until it is closed, making savers with this function; returns the
/// program's exit code.
int RunMakerWindowWith(SaverMaker makeSaver);

}  // namespace maker

/// Runs the window until it is closed, making savers from installExe (the Install.exe that
/// MakeSaver.exe carries, empty when it carries none); the process's exit code. MakeSaver.exe
/// calls it when started without arguments.
int RunMakerWindow(const std::vector<std::uint8_t>& installExe);
