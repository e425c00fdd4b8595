// The memory that photos being decoded at once may take together. Each decode reserves what
// it needs before it reads the file and gives it back when its pictures are made; the
// decodes wait their turn rather than one per core at once, so the peak stays within the
// budget however many photos and cores there are.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace photoset {

class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t capacity) : capacity_(capacity) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    /// A part of the budget, given back when it ends.
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
        MemoryBudget* budget_;
        std::int64_t bytes_;
    };

    /// Waits until the bytes fit beside what others hold. More than the whole budget is
    /// taken as the whole budget: that decode waits until it can run alone.
    Reservation Reserve(std::int64_t bytes);
    /// The most held at once so far.
    std::int64_t Peak() const;
    std::int64_t Capacity() const { return capacity_; }

private:
    void Release(std::int64_t bytes);

    const std::int64_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::int64_t held_ = 0;
    std::int64_t peak_ = 0;
};

}  // namespace photoset
