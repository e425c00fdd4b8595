#include "saver_maker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "executable/saver_name.h"
#include "executable/saver_resources.h"
#include "photo.h"
#include "photo_set.h"

namespace photoset {

namespace {

/// Each photo's pictures, several at once; stops taking new photos once cancelled.
std::vector<Made> MakeEach(const std::vector<std::string>& photos, FitMode mode,
                           const std::function<void(int, int)>& progress,
                           const std::function<bool()>& cancelled, bool& wasCancelled) {
    std::vector<Made> made(photos.size());
    MemoryBudget budget(kDecodeMemoryBytes);
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex callbacks;  // progress and cancelled are called from one thread at a time
    std::exception_ptr fault;
    const int total = static_cast<int>(photos.size());
    const auto work = [&]() {
        try {
            for (std::size_t i = next++; i < photos.size() && !stop; i = next++) {
                {
                    const std::lock_guard<std::mutex> lock(callbacks);
                    if (cancelled && cancelled()) {
                        stop = true;
                        break;
                    }
                }
                made[i] = MakePictures(photos[i], mode, i == 0, budget);
                const int finished = ++done;
                const std::lock_guard<std::mutex> lock(callbacks);
                if (progress)
                    progress(finished, total);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(callbacks);
            if (!fault)
                fault = std::current_exception();
            stop = true;
        }
    };
    const unsigned threads = std::max(1U, std::min(std::thread::hardware_concurrency(),
                                                   static_cast<unsigned>(photos.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (fault)
        std::rethrow_exception(fault);
    wasCancelled = stop;
    return made;
}

}  // namespace

MadeSaver MakeSaverFile(const SaverRequest& request, const std::vector<std::uint8_t>& installExe,
                        const std::function<void(int, int)>& progress,
                        const std::function<bool()>& cancelled) {
    MadeSaver result;
    const std::string nameProblem = executable::NameProblem(request.Name);
    if (!nameProblem.empty()) {
        result.Refusal = nameProblem;
        return result;
    }
    if (request.Photos.empty() || request.Photos.size() > static_cast<std::size_t>(kPlaces)) {
        result.Refusal = std::to_string(request.Photos.size()) +
                         " photos given: the show takes 1 to " + std::to_string(kPlaces);
        return result;
    }
    bool wasCancelled = false;
    const std::vector<Made> made =
            MakeEach(request.Photos, request.Mode, progress, cancelled, wasCancelled);
    if (wasCancelled || (cancelled && cancelled())) {
        result.Refusal = kCancelled;
        return result;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (!made[i].Refusal.empty())
            result.Refusals.push_back({request.Photos[i], made[i].Refusal});
    }
    if (!result.Refusals.empty())
        return result;

    executable::SaverResources resources;
    for (const int photo : PhotoOfPlace(static_cast<int>(made.size())))
        resources.Pictures.push_back(made[static_cast<std::size_t>(photo)].Frame);
    resources.Preview = made.front().Preview;
    resources.IconFile = made.front().Icon;
    resources.Name = request.Name;
    try {
        result.Bytes = executable::ReplaceSaverResources(installExe, resources);
    } catch (const executable::ExecutableRefused& refusal) {
        result.Refusal = std::string("the saver to fill ") + refusal.what();
    }
    return result;
}

}  // namespace photoset
