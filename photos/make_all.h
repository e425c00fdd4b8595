// All the photos made into their pictures, on as many threads as the machine has, within one
// memory budget for the decodes: the one schedule for every front end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "memory_budget.h"
#include "photo_set.h"

namespace photoset {

/// What a caller hears of the work: Progress after each photo (photos made, photos in all), and
/// Cancelled before each photo is begun; both are called from one thread at a time. And the
/// reader of formats other than JPEG and PNG, if any, called on the workers' threads.
struct MakeAllHooks {
    std::function<void(int, int)> Progress;
    std::function<bool()> Cancelled;
    OtherFormatReader OtherFormats;
};

/// Each photo's pictures (the first's with the preview and icon), in the order given; a
/// refused photo's slot holds its refusal, and a photo not begun because Cancelled said so is
/// left empty (no frame, no refusal). threads 0 means one per core.
std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode,
                          MemoryBudget& budget, unsigned threads = 0,
                          const MakeAllHooks& hooks = {});
/// The same within the budget that one photo of the largest size allowed takes.
std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode);

}  // namespace photoset
