#include "memory_budget.h"

#include <algorithm>

namespace photoset {

MemoryBudget::Reservation::~Reservation() {
    if (budget_ != nullptr)
        budget_->Release(bytes_);
}

MemoryBudget::Reservation MemoryBudget::Reserve(std::int64_t bytes) {
    bytes = std::clamp<std::int64_t>(bytes, 0, capacity_);
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [&] { return held_ + bytes <= capacity_; });
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    return Reservation(this, bytes);
}

std::int64_t MemoryBudget::Peak() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

void MemoryBudget::Release(std::int64_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ -= bytes;
    }
    released_.notify_all();
}

}  // namespace photoset
