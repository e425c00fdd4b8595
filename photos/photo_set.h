// The show's pictures made from a user's photos: which files, and what becomes of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fitting.h"
#include "memory_budget.h"

namespace photoset {

/// The show's places, "a" to "s", and its frame.
constexpr int kPlaces = 19;
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
/// The preview picture's size.
constexpr int kPreviewWidth = 154;
constexpr int kPreviewHeight = 115;

/// Which file endings a folder's photos are recognised by: JPEG and PNG everywhere, and on
/// Windows also the formats its imaging component reads.
enum class PhotoFormats { JpegAndPng, WithSystemCodecs };

/// Whether a file name ends as a photo of these formats does (regardless of case).
bool HasPhotoEnding(const std::string& path, PhotoFormats formats);
/// A folder's photo files (by their endings, not its subfolders) sorted by name; throws
/// PhotoRefused when the folder cannot be read.
std::vector<std::string> FolderPhotos(const std::string& folder, PhotoFormats formats);

/// The photos named on the command line: the files as given, or one folder's photo files
/// sorted by name. Throws PhotoRefused with the whole message when they are none or more than
/// the show's places.
std::vector<std::string> ChoosePhotos(const std::vector<std::string>& arguments,
                                      PhotoFormats formats = PhotoFormats::JpegAndPng);

/// What one photo became, or why it was refused (Refusal not empty).
struct Made {
    std::vector<std::uint8_t> Frame;    // JPEG, 1024 x 768
    std::vector<std::uint8_t> Preview;  // JPEG, 154 x 115 (the first photo only)
    std::vector<std::uint8_t> Icon;     // .ico (the first photo only)
    std::string Refusal;
};

/// The pictures made of a photo: the show's frame and, for the first photo, the preview and
/// each of the icon's squares.
std::vector<FrameRequest> PicturesOfPhoto(FitMode mode, bool first);

/// Reads a photo (at the smallest size its pictures allow) and makes its picture (and, for the
/// first, the preview and the icon), its decode holding what it needs of the budget. Every
/// failure to read or decode it, the file system's included, is a refusal.
Made MakePictures(const std::string& path, FitMode mode, bool first, MemoryBudget& budget,
                  const OtherFormatReader& otherFormats = {});
/// The same within a budget of its own.
Made MakePictures(const std::string& path, FitMode mode, bool first);

/// The place names in order and which photo (an index into the list) each shows: the photos
/// in turn, from the first again when they are fewer than the places.
std::vector<int> PhotoOfPlace(int photoCount);

}  // namespace photoset
