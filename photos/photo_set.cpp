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

std::string Utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The picture set's own quality (pictures/README.md).
constexpr int kQuality = 85;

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

bool HasPhotoEnding(const std::string& path, PhotoFormats formats) {
    std::string ending = Utf8(std::filesystem::u8path(path).extension());
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    });
    for (const char* known : {".jpg", ".jpeg", ".png"}) {
        if (ending == known)
            return true;
    }
    if (formats == PhotoFormats::WithSystemCodecs) {
        for (const char* known : {".bmp", ".gif", ".tif", ".tiff", ".webp", ".heic", ".heif"}) {
            if (ending == known)
                return true;
        }
    }
    return false;
}

std::vector<std::string> FolderPhotos(const std::string& folder, PhotoFormats formats) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    // Stepped with an error code: the folder may change, or become unreadable, while it is
    // listed, and the range-for's step would throw. Paths are UTF-8 on every system (u8path:
    // Windows would read a narrow path in its code page).
    fs::directory_iterator entry(fs::u8path(folder), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code typeError;
        if (entry->is_regular_file(typeError) && HasPhotoEnding(Utf8(entry->path()), formats))
            found.push_back(Utf8(entry->path()));
    }
    if (error)
        throw PhotoRefused(folder + ": the folder cannot be read: " + error.message());
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return Utf8(fs::u8path(a).filename()) < Utf8(fs::u8path(b).filename());
    });
    return found;
}

std::vector<std::string> ChoosePhotos(const std::vector<std::string>& arguments,
                                      PhotoFormats formats) {
    std::vector<std::string> photos;
    std::error_code error;
    if (arguments.size() == 1 &&
        std::filesystem::is_directory(std::filesystem::u8path(arguments[0]), error)) {
        photos = FolderPhotos(arguments[0], formats);
        if (photos.empty())
            throw PhotoRefused(arguments[0] + ": the folder holds no photos (files ending in " +
                               (formats == PhotoFormats::JpegAndPng
                                        ? ".jpg, .jpeg or .png"
                                        : ".jpg, .jpeg, .png, .bmp, .gif, .tif, .tiff, .webp, "
                                          ".heic or .heif") +
                               ")");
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

std::vector<FrameRequest> PicturesOfPhoto(FitMode mode, bool first) {
    std::vector<FrameRequest> frames{{kFrameWidth, kFrameHeight, mode}};
    if (first) {
        frames.push_back({kPreviewWidth, kPreviewHeight, mode});
        for (const int size : picturegen::kIconSizes)
            frames.push_back({size, size, FitMode::Fill});
    }
    return frames;
}

Made MakePictures(const std::string& path, FitMode mode, bool first, MemoryBudget& budget,
                  const OtherFormatReader& otherFormats) {
    Made made;
    try {
        std::optional<PhotoFile> file(std::in_place, path, otherFormats);
        const MemoryBudget::Reservation reservation = budget.Reserve(file->MemoryNeeded());
        const Photo photo = file->Decode(LargeEnoughFor(PicturesOfPhoto(mode, first)));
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
