// All the photos made into their pictures, on as many threads as the machine has, within one
// memory budget for the decodes: the one schedule for every front end.
#pragma once

#include <string>
#include <vector>

#include "memory_budget.h"
#include "photo_set.h"

namespace photoset {

/// Each photo's pictures (the first's with the preview and icon), in the order given; a
/// refused photo's slot holds its refusal. threads 0 means one per core.
std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode,
                          MemoryBudget& budget, unsigned threads = 0);
/// The same within the budget that one photo of the largest size allowed takes.
std::vector<Made> MakeAll(const std::vector<std::string>& photos, FitMode mode);

}  // namespace photoset
