#include "make_all.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace photoset {

std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode,
                          MemoryBudget& budget, unsigned threads) {
    std::vector<Made> made(photos.size());
    std::atomic<std::size_t> next{0};
    // A fault no refusal foresaw is carried to the caller's thread: thrown on a worker it
    // would end the program.
    std::exception_ptr fault;
    std::mutex faultMutex;
    const auto work = [&]() {
        try {
            for (std::size_t i = next++; i < photos.size(); i = next++)
                made[i] = MakePictures(photos[i], mode, i == 0, budget);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(faultMutex);
            if (!fault)
                fault = std::current_exception();
        }
    };
    if (threads == 0)
        threads = std::thread::hardware_concurrency();
    threads = std::max(1U, std::min(threads, static_cast<unsigned>(photos.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (fault)
        std::rethrow_exception(fault);
    return made;
}

std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode) {
    MemoryBudget budget(kDecodeMemoryBytes);
    return MakeAll(photos, mode, budget);
}

}  // namespace photoset
