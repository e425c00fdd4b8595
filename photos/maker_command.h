// The command line both front ends share, so that they take the same arguments and print the
// same lines (each prefixed "make-saver: ", to the error stream):
//
//   [--fit | --fill] [--name TEXT] [--saver INSTALL_EXE] --output FILE PHOTO... | FOLDER
//
// --saver names the built Install.exe to fill (photoset); MakeSaver.exe carries its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "saver_maker.h"

namespace photoset {

struct MakerCommand {
    SaverRequest Request;  // Photos: the arguments as given (files, or one folder)
    std::string Saver;     // --saver's file, if given
    std::string Output;    // --output's file
    std::string Problem;   // what is wrong with the arguments, or ""
};

/// Reads the arguments (without the program's name).
MakerCommand ParseMakerCommand(const std::vector<std::string>& arguments);

/// Makes the saver from `installExe` and writes it to the command's output, telling `say`
/// each line; 0 when written, 1 on a refusal or a failure to write (then nothing is written).
int RunMakerCommand(const MakerCommand& command, const std::vector<std::uint8_t>& installExe,
                    const std::function<void(const std::string&)>& say);

/// The line that prefixes what the front ends print.
inline constexpr char kSayPrefix[] = "make-saver: ";

}  // namespace photoset
