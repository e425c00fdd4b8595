#include "photo_set.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>

#include "icon_file.h"
#include "image.h"
#include "jpeg_file.h"

namespace photoset {

namespace {

// The picture set's own quality (pictures/README.md).
constexpr int kQuality = 85;

bool IsPhotoName(const std::filesystem::path& path) {
    std::string ending = path.extension().u8string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".jpg" || ending == ".jpeg" || ending == ".png";
}

std::vector<std::uint8_t> Jpeg(const Picture& picture) {
    picturegen::Image image(picture.Width, picture.Height);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        const std::uint32_t pixel = picture.Pixels[i];
        image.Pixels[3 * i] = static_cast<std::uint8_t>(pixel >> 16);
        image.Pixels[3 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
        image.Pixels[3 * i + 2] = static_cast<std::uint8_t>(pixel);
    }
    return picturegen::EncodeJpeg(image, kQuality);
}

/// The icon: the middle of the photo, filled into each of the icon's squares.
std::vector<std::uint8_t> Icon(const Photo& photo) {
    std::vector<picturegen::IconImage> images;
    for (const int size : picturegen::kIconSizes) {
        const Picture square = FitToFrame(photo, size, size, FitMode::Fill);
        picturegen::IconImage image;
        image.Size = size;
        for (const std::uint32_t pixel : square.Pixels) {
            image.Rgba.insert(image.Rgba.end(), {static_cast<std::uint8_t>(pixel >> 16),
                                                 static_cast<std::uint8_t>(pixel >> 8),
                                                 static_cast<std::uint8_t>(pixel), 255});
        }
        images.push_back(std::move(image));
    }
    return picturegen::EncodeIcon(images);
}

}  // namespace

std::vector<std::string> ChoosePhotos(const std::vector<std::string>& arguments) {
    namespace fs = std::filesystem;
    std::vector<std::string> photos;
    std::error_code error;
    // Paths are UTF-8 on every system (u8path: Windows would read a narrow path in its code page).
    if (arguments.size() == 1 && fs::is_directory(fs::u8path(arguments[0]), error)) {
        std::vector<fs::path> found;
        // Stepped with an error code: the folder may change, or become unreadable, while it is
        // listed, and the range-for's step would throw.
        fs::directory_iterator entry(fs::u8path(arguments[0]), error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            std::error_code typeError;
            if (entry->is_regular_file(typeError) && IsPhotoName(entry->path()))
                found.push_back(entry->path());
        }
        if (error)
            throw PhotoRefused(arguments[0] + ": the folder cannot be read: " + error.message());
        std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
            return a.filename().u8string() < b.filename().u8string();
        });
        for (const fs::path& path : found)
            photos.push_back(path.u8string());
        if (photos.empty())
            throw PhotoRefused(
                    arguments[0] +
                    ": the folder holds no photos (files ending in .jpg, .jpeg or .png)");
    } else {
        photos = arguments;
    }
    if (photos.empty())
        throw PhotoRefused("no photos given: name 1 to " + std::to_string(kPlaces) +
                           " JPEG or PNG files, or a folder of them");
    if (photos.size() > static_cast<std::size_t>(kPlaces))
        throw PhotoRefused(std::to_string(photos.size()) + " photos given" +
                           (arguments.size() == 1 ? " (in " + arguments[0] + ")" : "") +
                           ": the show has " + std::to_string(kPlaces) + " places, so at most " +
                           std::to_string(kPlaces) + " photos");
    return photos;
}

Made MakePictures(const std::string& path, FitMode mode, bool first, MemoryBudget& budget) {
    Made made;
    try {
        std::optional<PhotoFile> file(std::in_place, path);
        const MemoryBudget::Reservation reservation = budget.Reserve(file->MemoryNeeded());
        const Photo photo = file->Decode();
        file.reset();  // its bytes, no longer needed
        made.Frame = Jpeg(FitToFrame(photo, kFrameWidth, kFrameHeight, mode));
        if (first) {
            made.Preview = Jpeg(FitToFrame(photo, kPreviewWidth, kPreviewHeight, mode));
            made.Icon = Icon(photo);
        }
    } catch (const PhotoRefused& refusal) {
        made = Made();
        made.Refusal = refusal.what();
    } catch (const std::bad_alloc&) {
        made = Made();
        made.Refusal = "is too large to make into pictures in the memory there is";
    }
    return made;
}

Made MakePictures(const std::string& path, FitMode mode, bool first) {
    MemoryBudget budget(kDecodeMemoryBytes);
    return MakePictures(path, mode, first, budget);
}

std::vector<int> PhotoOfPlace(int photoCount) {
    std::vector<int> photos;
    for (int place = 0; place < kPlaces; ++place)
        photos.push_back(place % photoCount);
    return photos;
}

}  // namespace photoset
