// The maker window's list: the places each photo fills as photos are added, refused, moved and
// removed, the 19-photo limit, and when a saver can be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/window/photo_list.h"

namespace {

using maker::PhotoList;
using maker::PhotoState;

std::vector<std::string> Names(int count, const std::string& prefix = "p") {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i) + ".jpg");
    return names;
}

/// Every row's text, in order, each photo marked usable unless its index is in `refused`.
std::vector<std::string> RowTexts(int count, const std::vector<int>& refused = {}) {
    PhotoList list;
    list.Add(Names(count));
    for (const maker::ListedPhoto& photo : std::vector<maker::ListedPhoto>(list.Photos()))
        list.MarkUsable(photo.Id);
    for (const int row : refused)
        list.MarkRefused(list.Photos()[row].Id, "is empty");
    std::vector<std::string> texts;
    for (int row = 0; row < list.Count(); ++row)
        texts.push_back(list.RowText(row));
    return texts;
}

TEST(MakerPhotoList, UsablePhotosFillTheNineteenPlacesInTurn) {
    struct Case {
        int Count;
        std::vector<int> Refused;
        std::vector<std::string> Rows;
    };
    const Case cases[] = {
            {1, {}, {"a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s"}},
            {2, {}, {"a, c, e, g, i, k, m, o, q, s", "b, d, f, h, j, l, n, p, r"}},
            {3, {}, {"a, d, g, j, m, p, s", "b, e, h, k, n, q", "c, f, i, l, o, r"}},
            {19,
             {},
             {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
              "r", "s"}},
            // A refused photo fills none and shows why; the others share the places.
            {3,
             {1},
             {"a, c, e, g, i, k, m, o, q, s", "Refused: is empty", "b, d, f, h, j, l, n, p, r"}},
            {2, {0, 1}, {"Refused: is empty", "Refused: is empty"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowTexts(c.Count, c.Refused), c.Rows) << c.Count << " photos";
}

TEST(MakerPhotoList, PhotosStillBeingReadHoldTheirPlaces) {
    PhotoList list;
    list.Add({"first.jpg", "second.png"});
    EXPECT_EQ(list.RowText(0), "a, c, e, g, i, k, m, o, q, s");
    list.MarkRefused(list.Photos()[0].Id, "is truncated");
    EXPECT_EQ(list.RowText(0), "Refused: is truncated");
    EXPECT_EQ(list.RowText(1), "a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s");
}

TEST(MakerPhotoList, UpAndDownReorderAndStopAtTheEnds) {
    PhotoList list;
    list.Add({"a.jpg", "b.jpg", "c.jpg"});
    auto order = [&list] {
        std::string text;
        for (const maker::ListedPhoto& photo : list.Photos())
            text += photo.Path.substr(0, 1);
        return text;
    };
    EXPECT_EQ(list.MoveUp(2), 1);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(list.MoveUp(1), 0);
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(list.MoveUp(0), 0);
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(list.MoveDown(0), 1);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(list.MoveDown(2), 2);
    EXPECT_EQ(list.MoveDown(-1), -1);
    EXPECT_EQ(list.MoveUp(7), 7);
    EXPECT_EQ(order(), "acb");
    // The places follow the new order.
    for (const maker::ListedPhoto& photo : std::vector<maker::ListedPhoto>(list.Photos()))
        list.MarkUsable(photo.Id);
    EXPECT_EQ(list.UsablePaths(), (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg"}));
    EXPECT_EQ(list.RowText(1), "b, e, h, k, n, q");
}

TEST(MakerPhotoList, AnOutcomeFindsItsPhotoAfterItMovedOrWasRemoved) {
    PhotoList list;
    list.Add({"a.jpg", "b.jpg", "c.jpg"});
    const std::uint64_t first = list.Photos()[0].Id;
    const std::uint64_t last = list.Photos()[2].Id;
    list.MoveDown(0);
    list.Remove(2);  // c.jpg
    list.MarkRefused(first, "is empty");
    list.MarkUsable(last);  // gone: nothing changes
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.RowOf(first), 1);
    EXPECT_EQ(list.Photos()[1].State, PhotoState::Refused);
    EXPECT_EQ(list.Photos()[0].State, PhotoState::Reading);
    EXPECT_EQ(list.RowOf(last), -1);
    list.Remove(5);
    list.Remove(-1);
    EXPECT_EQ(list.Count(), 2);
}

TEST(MakerPhotoList, HoldsNineteenPhotosAndSaysWhyTheRestAreLeftOut) {
    PhotoList list;
    maker::Addition addition = list.Add(Names(17));
    EXPECT_EQ(addition.Added, 17);
    EXPECT_EQ(addition.Refusal, "");
    addition = list.Add(Names(5, "more"));
    EXPECT_EQ(addition.Added, 2);
    EXPECT_EQ(addition.Refusal,
              "3 photos were not added: the show has 19 places, so the list holds at most 19 "
              "photos. Remove some to add others.");
    EXPECT_EQ(list.Count(), 19);
    EXPECT_EQ(list.Photos()[18].Path, "more1.jpg");
    addition = list.Add({"one.jpg"});
    EXPECT_EQ(addition.Added, 0);
    EXPECT_EQ(addition.Refusal.substr(0, 22), "1 photo was not added:");
    // A refused photo still takes a row until it is removed.
    list.MarkRefused(list.Photos()[0].Id, "is empty");
    EXPECT_EQ(list.Add({"one.jpg"}).Added, 0);
    list.Remove(0);
    EXPECT_EQ(list.Add({"one.jpg"}).Added, 1);
}

TEST(MakerPhotoList, MakingNeedsAUsablePhotoAndNoneStillBeingRead) {
    PhotoList list;
    EXPECT_FALSE(list.CanMake());
    list.Add({"a.jpg", "b.jpg"});
    EXPECT_FALSE(list.CanMake());
    list.MarkRefused(list.Photos()[0].Id, "is empty");
    EXPECT_FALSE(list.CanMake());
    list.MarkUsable(list.Photos()[1].Id);
    EXPECT_TRUE(list.CanMake());
    EXPECT_EQ(list.UsablePaths(), (std::vector<std::string>{"b.jpg"}));
    list.Remove(1);
    EXPECT_FALSE(list.CanMake());
}

}  // namespace
