// Reads the photos added to the window on a thread of its own, so that the window stays
// responsive while a twelve-megapixel photo decodes: first a thumbnail (so that it shows soon),
// then the photo fitted and filled to the show's frame for the preview. Outcomes wait in an
// outbox; the window is told by a callback (it posts itself a message) and collects them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "fitting.h"
#include "photo.h"

namespace maker {

struct ReadOutcome {
    enum class Kind { Thumbnail, Frames, Refused };
    Kind What = Kind::Refused;
    std::uint64_t Id = 0;
    std::string Refusal;
    photoset::Picture Thumbnail;  // the photo fitted to the thumbnail's size
    photoset::Picture Fitted;     // the show's frame, Fit
    photoset::Picture Filled;     // the show's frame, Fill
    int ShownWidth = 0;           // the photo's size as shown (after its turn)
    int ShownHeight = 0;
};

class PhotoReader {
public:
    using ReadFunction = std::function<photoset::Photo(const std::string& path,
                                                       const photoset::SizeCheck& largeEnough)>;

    /// `read` decodes one file, no larger than `largeEnough` needs where it can (throwing
    /// photoset::PhotoRefused): the thumbnail and the frames are then scaled down from it.
    /// `wake` is called from the reading thread whenever an outcome is waiting.
    PhotoReader(ReadFunction read, std::function<void()> wake, int thumbnailWidth,
                int thumbnailHeight);
    ~PhotoReader();
    PhotoReader(const PhotoReader&) = delete;
    PhotoReader& operator=(const PhotoReader&) = delete;

    void Read(std::uint64_t id, const std::string& path);
    /// A removed photo: not read if it is still waiting, its outcomes dropped.
    void Forget(std::uint64_t id);
    /// Takes the next waiting outcome; false when there is none.
    bool Collect(ReadOutcome& outcome);

private:
    void Run();
    void Deliver(ReadOutcome outcome);
    bool Forgotten(std::uint64_t id);

    ReadFunction read_;
    std::function<void()> wake_;
    int thumbnailWidth_;
    int thumbnailHeight_;
    photoset::SizeCheck largeEnough_;

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::pair<std::uint64_t, std::string>> queue_;
    std::deque<ReadOutcome> outbox_;
    std::deque<std::uint64_t> forgotten_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace maker
