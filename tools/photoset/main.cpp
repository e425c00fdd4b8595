// photoset: the host's front end of the maker, which tools/make-saver runs. Reads 1 to 19
// photos (JPEG or PNG), or a folder of them, and writes a saver: the built Install.exe given
// with --saver, its pictures, preview, icon and name replaced by the photos' (see
// photos/maker_command.h). It writes nothing unless every photo can be used; each refusal
// names the file and the reason. MakeSaver.exe does the same on Windows, byte for byte.
//
//   photoset [--fit | --fill] [--name TEXT] --saver INSTALL_EXE --output FILE PHOTO... | FOLDER
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maker_command.h"

namespace {

void Say(const std::string& text) {
    std::fprintf(stderr, "%s%s\n", photoset::kSayPrefix, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const photoset::MakerCommand command =
            photoset::ParseMakerCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.Problem.empty() || command.Saver.empty()) {
        Say(command.Problem.empty() ? "--saver INSTALL_EXE is missing" : command.Problem);
        std::fprintf(
                stderr,
                "usage: photoset [--fit | --fill] [--name TEXT] --saver INSTALL_EXE --output FILE "
                "PHOTO... | FOLDER\n");
        return 2;
    }
    std::ifstream saver(command.Saver, std::ios::binary);
    const std::vector<std::uint8_t> installExe{std::istreambuf_iterator<char>(saver),
                                               std::istreambuf_iterator<char>()};
    if (!saver || installExe.empty()) {
        Say("cannot read the saver to fill, \"" + command.Saver + "\"");
        return 1;
    }
    return photoset::RunMakerCommand(command, installExe, Say);
}
