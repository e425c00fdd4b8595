#include "saver_maker.h"

#include <algorithm>

#include "executable/saver_name.h"
#include "executable/saver_resources.h"
#include "make_all.h"
#include "photo.h"
#include "photo_set.h"

namespace photoset {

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
    MemoryBudget budget(kDecodeMemoryBytes);
    const std::vector<Made> made = MakeAll(request.Photos, request.Mode, budget, 0,
                                           {progress, cancelled, request.OtherFormats});
    const bool everyPhotoBegun = std::all_of(made.begin(), made.end(), [](const Made& photo) {
        return !photo.Frame.empty() || !photo.Refusal.empty();
    });
    if (!everyPhotoBegun || (cancelled && cancelled())) {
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
