#include "maker/window/photo_reader.h"

#include <algorithm>
#include <utility>

#include "photo_set.h"

namespace maker {

PhotoReader::PhotoReader(ReadFunction read, std::function<void()> wake, int thumbnailWidth,
                         int thumbnailHeight)
    : read_(std::move(read)),
      wake_(std::move(wake)),
      thumbnailWidth_(thumbnailWidth),
      thumbnailHeight_(thumbnailHeight),
      largeEnough_(photoset::LargeEnoughFor(
              {{thumbnailWidth, thumbnailHeight, photoset::FitMode::Fit},
               {photoset::kFrameWidth, photoset::kFrameHeight, photoset::FitMode::Fit},
               {photoset::kFrameWidth, photoset::kFrameHeight, photoset::FitMode::Fill}})),
      thread_([this] { Run(); }) {}

PhotoReader::~PhotoReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    thread_.join();
}

void PhotoReader::Read(std::uint64_t id, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(id, path);
    }
    work_.notify_all();
}

void PhotoReader::Forget(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [id](const auto& item) { return item.first == id; }),
                 queue_.end());
    outbox_.erase(std::remove_if(outbox_.begin(), outbox_.end(),
                                 [id](const ReadOutcome& outcome) { return outcome.Id == id; }),
                  outbox_.end());
    forgotten_.push_back(id);
}

bool PhotoReader::Collect(ReadOutcome& outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (outbox_.empty())
        return false;
    outcome = std::move(outbox_.front());
    outbox_.pop_front();
    return true;
}

bool PhotoReader::Forgotten(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(forgotten_.begin(), forgotten_.end(), id) != forgotten_.end();
}

void PhotoReader::Deliver(ReadOutcome outcome) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(forgotten_.begin(), forgotten_.end(), outcome.Id) != forgotten_.end())
            return;
        outbox_.push_back(std::move(outcome));
    }
    wake_();
}

void PhotoReader::Run() {
    for (;;) {
        std::pair<std::uint64_t, std::string> item;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        ReadOutcome outcome;
        outcome.Id = item.first;
        try {
            const photoset::Photo photo = read_(item.second, largeEnough_);
            photoset::ShownSize(photo, outcome.ShownWidth, outcome.ShownHeight);
            outcome.What = ReadOutcome::Kind::Thumbnail;
            outcome.Thumbnail = photoset::FitToFrame(photo, thumbnailWidth_, thumbnailHeight_,
                                                     photoset::FitMode::Fit);
            Deliver(outcome);
            if (Forgotten(item.first))
                continue;
            outcome.What = ReadOutcome::Kind::Frames;
            outcome.Thumbnail = photoset::Picture{};
            outcome.Fitted = photoset::FitToFrame(photo, photoset::kFrameWidth,
                                                  photoset::kFrameHeight, photoset::FitMode::Fit);
            outcome.Filled = photoset::FitToFrame(photo, photoset::kFrameWidth,
                                                  photoset::kFrameHeight, photoset::FitMode::Fill);
            Deliver(std::move(outcome));
        } catch (const photoset::PhotoRefused& refusal) {
            outcome.What = ReadOutcome::Kind::Refused;
            outcome.Refusal = refusal.what();
            Deliver(std::move(outcome));
        } catch (const std::bad_alloc&) {
            outcome.What = ReadOutcome::Kind::Refused;
            outcome.Refusal = "cannot be read: not enough memory";
            Deliver(std::move(outcome));
        }
    }
}

}  // namespace maker
