#include "maker/window/photo_list.h"

#include <algorithm>

#include "photo_set.h"

namespace maker {

Addition PhotoList::Add(const std::vector<std::string>& paths) {
    Addition addition;
    for (const std::string& path : paths) {
        if (Count() >= kLimit)
            break;
        ListedPhoto photo;
        photo.Id = nextId_++;
        photo.Path = path;
        photos_.push_back(photo);
        ++addition.Added;
    }
    const int left = static_cast<int>(paths.size()) - addition.Added;
    if (left > 0)
        addition.Refusal =
                (left == 1 ? std::string("1 photo was") : std::to_string(left) + " photos were") +
                " not added: the show has " + std::to_string(kLimit) +
                " places, so the list holds at most " + std::to_string(kLimit) +
                " photos. Remove some to add others.";
    return addition;
}

void PhotoList::Remove(int row) {
    if (row >= 0 && row < Count())
        photos_.erase(photos_.begin() + row);
}

int PhotoList::MoveUp(int row) {
    if (row <= 0 || row >= Count())
        return row;
    std::swap(photos_[row], photos_[row - 1]);
    return row - 1;
}

int PhotoList::MoveDown(int row) {
    if (row < 0 || row >= Count() - 1)
        return row;
    std::swap(photos_[row], photos_[row + 1]);
    return row + 1;
}

ListedPhoto* PhotoList::Find(std::uint64_t id) {
    const int row = RowOf(id);
    return row < 0 ? nullptr : &photos_[row];
}

void PhotoList::MarkUsable(std::uint64_t id) {
    if (ListedPhoto* photo = Find(id)) {
        photo->State = PhotoState::Usable;
        photo->Refusal.clear();
    }
}

void PhotoList::MarkRefused(std::uint64_t id, const std::string& reason) {
    if (ListedPhoto* photo = Find(id)) {
        photo->State = PhotoState::Refused;
        photo->Refusal = reason;
    }
}

int PhotoList::RowOf(std::uint64_t id) const {
    for (int row = 0; row < Count(); ++row) {
        if (photos_[row].Id == id)
            return row;
    }
    return -1;
}

std::vector<std::vector<char>> PhotoList::Places() const {
    std::vector<std::vector<char>> places(photos_.size());
    std::vector<int> counted;  // rows that fill places
    for (int row = 0; row < Count(); ++row) {
        if (photos_[row].State != PhotoState::Refused)
            counted.push_back(row);
    }
    if (counted.empty())
        return places;
    const std::vector<int> photoOfPlace = photoset::PhotoOfPlace(static_cast<int>(counted.size()));
    for (std::size_t place = 0; place < photoOfPlace.size(); ++place)
        places[counted[photoOfPlace[place]]].push_back(static_cast<char>('a' + place));
    return places;
}

std::string PhotoList::RowText(int row) const {
    if (row < 0 || row >= Count())
        return "";
    if (photos_[row].State == PhotoState::Refused)
        return "Refused: " + photos_[row].Refusal;
    const std::vector<std::vector<char>> places = Places();
    std::string text;
    for (const char place : places[row]) {
        if (!text.empty())
            text += ", ";
        text += place;
    }
    return text;
}

std::vector<std::string> PhotoList::UsablePaths() const {
    std::vector<std::string> paths;
    for (const ListedPhoto& photo : photos_) {
        if (photo.State == PhotoState::Usable)
            paths.push_back(photo.Path);
    }
    return paths;
}

bool PhotoList::CanMake() const {
    const bool reading = std::any_of(photos_.begin(), photos_.end(), [](const ListedPhoto& p) {
        return p.State == PhotoState::Reading;
    });
    return !reading && !UsablePaths().empty();
}

}  // namespace maker
