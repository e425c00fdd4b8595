// The maker window's list of photos, without the window: what is in it and in which order,
// which of them are usable, which places of the show each fills, and what adding, removing
// and moving do. The window shows this state; a reading thread reports each photo's outcome.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace maker {

enum class PhotoState {
    Reading,  // added, its file not yet decoded
    Usable,
    Refused,
};

struct ListedPhoto {
    std::uint64_t Id = 0;  // stays with the photo while it moves (the reading thread's handle)
    std::string Path;      // UTF-8
    PhotoState State = PhotoState::Reading;
    std::string Refusal;  // why it cannot be used, after its file name ("is empty")
};

/// What an addition did: how many photos went in, and why the others did not ("" if none left).
struct Addition {
    int Added = 0;
    std::string Refusal;
};

class PhotoList {
public:
    /// The show's places: the list holds at most this many photos.
    static constexpr int kLimit = 19;

    /// Appends the files in order, as far as the limit allows; the rest are refused with why.
    Addition Add(const std::vector<std::string>& paths);
    /// Takes out the photo at this row; out-of-range rows change nothing.
    void Remove(int row);
    /// Moves a photo one row up or down; returns its row afterwards (the same at an end).
    int MoveUp(int row);
    int MoveDown(int row);
    /// The reading thread's outcome for a photo (by id: it may have moved or gone meanwhile).
    void MarkUsable(std::uint64_t id);
    void MarkRefused(std::uint64_t id, const std::string& reason);

    const std::vector<ListedPhoto>& Photos() const { return photos_; }
    int Count() const { return static_cast<int>(photos_.size()); }
    /// The row of the photo with this id, or -1.
    int RowOf(std::uint64_t id) const;

    /// The places ("a" to "s") each row fills: the photos not refused, in list order, fill
    /// the show's places in turn, from the first again when they are fewer; a refused photo
    /// fills none.
    std::vector<std::vector<char>> Places() const;
    /// The row's places as the list shows them ("a, d, g"), or its refusal.
    std::string RowText(int row) const;
    /// The photos a saver is made of: the usable ones, in order.
    std::vector<std::string> UsablePaths() const;
    /// "Make saver…" is offered with at least one usable photo and none still being read.
    bool CanMake() const;

private:
    ListedPhoto* Find(std::uint64_t id);

    std::vector<ListedPhoto> photos_;
    std::uint64_t nextId_ = 1;
};

}  // namespace maker
