// WriteFileReplacing on the host: a temporary file beside the target, then rename(2), which
// replaces the target in one step.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "saver_maker.h"

namespace photoset {

std::string WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".partial-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return "cannot write \"" + path + "\": " + std::strerror(errno);
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(::fileno(file)) == 0 && written;
    const int writeError = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        const int error = writeError != 0 ? writeError : errno;
        std::remove(temporary.c_str());
        return "cannot write \"" + path + "\": " + std::strerror(error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return "cannot write \"" + path + "\": " + std::strerror(error);
    }
    return "";
}

}  // namespace photoset
