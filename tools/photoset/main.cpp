// photoset: the host's front end of the maker, which tools/make-saver runs. Reads 1 to 19
// photos (JPEG or PNG), or a folder of them, and writes a saver: the built Install.exe given
// with --saver, its pictures, preview, icon and name replaced by the photos' (see
// photos/maker_command.h). It writes nothing unless every photo can be used; each refusal
// names the file and the reason. MakeSaver.exe does the same on Windows, byte for byte.
//
//   photoset [--fit | --fill] [--name TEXT] --saver INSTALL_EXE --output FILE PHOTO... | FOLDER
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "maker_command.h"

namespace {

/// No built saver comes near this; a file larger is not what --saver should name.
constexpr std::uintmax_t kMaximumSaverBytes = 256U << 20;

void Say(const std::string& text) {
    std::fprintf(stderr, "%s%s\n", photoset::kSayPrefix, text.c_str());
}

/// Reads the saver to fill; "" when read, else why not. Only a regular file is read (a pipe
/// or a device would be read for ever), and a read error is a reason, not an exception.
std::string ReadSaver(const std::string& path, std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(fs::u8path(path), error);
    if (error)
        return error.message();
    if (!fs::is_regular_file(status))
        return "it is not a regular file";
    errno = 0;
    std::ifstream file(fs::u8path(path), std::ios::binary);
    if (!file)
        return errno != 0 ? std::strerror(errno) : "it cannot be opened";
    // In pieces to the end, whatever size the file system tells (the kernel's files tell 0).
    // read(), unlike an iterator over the stream, turns a read error into the bad state.
    constexpr std::size_t kPiece = 1 << 20;
    do {
        const std::size_t before = bytes.size();
        if (before > kMaximumSaverBytes)
            return "it is larger than any saver (more than " +
                   std::to_string(kMaximumSaverBytes >> 20) + " MB)";
        bytes.resize(before + kPiece);
        errno = 0;
        file.read(reinterpret_cast<char*>(bytes.data() + before), kPiece);
        bytes.resize(before + static_cast<std::size_t>(file.gcount()));
        if (file.bad())
            return errno != 0 ? std::strerror(errno) : "it could not be read";
    } while (file);
    if (bytes.empty())
        return "it is empty";
    return "";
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
    std::vector<std::uint8_t> installExe;
    const std::string problem = ReadSaver(command.Saver, installExe);
    if (!problem.empty()) {
        Say("cannot read the saver to fill, \"" + command.Saver + "\": " + problem);
        return 1;
    }
    return photoset::RunMakerCommand(command, installExe, Say);
}
