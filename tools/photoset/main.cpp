// photoset: the picture maker of tools/make-saver. Reads 1 to 19 photos (JPEG or PNG), or a
// folder of them, and writes the show's pictures a.jpg to s.jpg (1024 x 768), the preview
// cpl.jpg (154 x 115) and icon.ico, all from the photos, into OUTPUT_DIRECTORY. It writes
// nothing unless every photo can be used; each refusal names the file and the reason.
//
//   photoset [--fit | --fill] OUTPUT_DIRECTORY PHOTO... | FOLDER
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "make_all.h"
#include "photo_set.h"

namespace {

using photoset::FitMode;

void Say(const std::string& text) {
    std::fprintf(stderr, "make-saver: %s\n", text.c_str());
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int Usage() {
    std::fprintf(stderr, "usage: photoset [--fit | --fill] OUTPUT_DIRECTORY PHOTO... | FOLDER\n");
    return 2;
}

void TellRepeats(const std::vector<std::string>& photos) {
    if (photos.size() >= static_cast<std::size_t>(photoset::kPlaces))
        return;
    Say(std::to_string(photos.size()) + (photos.size() == 1 ? " photo" : " photos") +
        " for the show's " + std::to_string(photoset::kPlaces) +
        " places: they repeat in order, starting again from the first:");
    const std::vector<int> photoOf = photoset::PhotoOfPlace(static_cast<int>(photos.size()));
    for (std::size_t photo = 0; photo < photos.size(); ++photo) {
        std::string places;
        for (int place = 0; place < photoset::kPlaces; ++place) {
            if (photoOf[static_cast<std::size_t>(place)] == static_cast<int>(photo))
                places += std::string(places.empty() ? "" : " ") + static_cast<char>('a' + place);
        }
        Say("  " + places + "  " + Quoted(photos[photo]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    FitMode mode = FitMode::Fit;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fit") == 0)
            mode = FitMode::Fit;
        else if (std::strcmp(argv[i], "--fill") == 0)
            mode = FitMode::Fill;
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return Usage();
        else
            arguments.emplace_back(argv[i]);
    }
    if (arguments.empty())
        return Usage();
    const std::string output = arguments.front();
    arguments.erase(arguments.begin());

    std::vector<std::string> photos;
    try {
        photos = photoset::ChoosePhotos(arguments);
    } catch (const photoset::PhotoRefused& refusal) {
        Say(refusal.what());
        return 1;
    }
    std::vector<photoset::Made> made;
    try {
        made = photoset::MakeAll(photos, mode);
    } catch (const std::exception& fault) {
        Say(std::string("the photos cannot be made into pictures: ") + fault.what());
        return 1;
    }
    int refused = 0;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        if (!made[i].Refusal.empty()) {
            Say(Quoted(photos[i]) + " " + made[i].Refusal);
            ++refused;
        }
    }
    if (refused > 0) {
        Say(std::to_string(refused) + " of " + std::to_string(photos.size()) +
            (photos.size() == 1 ? " photo" : " photos") + " refused; no saver made");
        return 1;
    }
    TellRepeats(photos);

    const std::vector<int> photoOf = photoset::PhotoOfPlace(static_cast<int>(photos.size()));
    std::error_code error;
    std::filesystem::create_directories(output, error);
    bool written = !error;
    for (int place = 0; place < photoset::kPlaces; ++place) {
        const std::string name = std::string(1, static_cast<char>('a' + place)) + ".jpg";
        written = written && WriteFile(output + "/" + name,
                                       made[static_cast<std::size_t>(photoOf[place])].Frame);
    }
    written = written && WriteFile(output + "/cpl.jpg", made[0].Preview) &&
              WriteFile(output + "/icon.ico", made[0].Icon);
    if (!written) {
        Say("cannot write the pictures into " + Quoted(output) + ": " + std::strerror(errno));
        return 1;
    }
    return 0;
}
