#include "make_all.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace photoset {

std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode,
                          MemoryBudget& budget, unsigned threads, const MakeAllHooks& hooks) {
    std::vector<Made> made(photos.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    int done = 0;
    // Guards the hooks, the count and the fault. A fault no refusal foresaw is carried to the
    // caller's thread: thrown on a worker it would end the program.
    std::mutex calls;
    std::exception_ptr fault;
    const int total = static_cast<int>(photos.size());
    const auto work = [&]() {
        try {
            for (std::size_t i = next++; i < photos.size() && !stop; i = next++) {
                {
                    const std::lock_guard<std::mutex> lock(calls);
                    if (hooks.Cancelled && hooks.Cancelled()) {
                        stop = true;
                        break;
                    }
                }
                made[i] = MakePictures(photos[i], mode, i == 0, budget, hooks.OtherFormats);
                // Counted under the lock, so the counts are told in order.
                const std::lock_guard<std::mutex> lock(calls);
                ++done;
                if (hooks.Progress)
                    hooks.Progress(done, total);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(calls);
            if (!fault)
                fault = std::current_exception();
            stop = true;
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
