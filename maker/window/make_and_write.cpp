#include "maker/window/make_and_write.h"

#include "saver_maker.h"

namespace maker {

SaverOutcome MakeAndWrite(const SaverOrder& order, const std::vector<std::uint8_t>& installExe,
                          const std::function<void(int done, int total)>& progress,
                          const std::function<bool()>& cancelled,
                          const photoset::OtherFormatReader& otherFormats) {
    photoset::SaverRequest request;
    request.OtherFormats = otherFormats;
    request.Photos = order.Photos;
    request.Mode = order.Mode;
    request.Name = order.Name;
    const photoset::MadeSaver made =
            photoset::MakeSaverFile(request, installExe, progress, cancelled);
    SaverOutcome outcome;
    if (made.Refusal == photoset::kCancelled) {
        outcome.What = SaverOutcome::Kind::Cancelled;
        return outcome;
    }
    if (!made.Made()) {
        outcome.What = SaverOutcome::Kind::Failed;
        outcome.Message = "No saver was made:";
        if (!made.Refusal.empty())
            outcome.Message += " " + made.Refusal + ".";
        for (const photoset::PhotoRefusal& refusal : made.Refusals)
            outcome.Message += " \"" + refusal.Path + "\" " + refusal.Reason + ".";
        return outcome;
    }
    // Cancel is still honoured up to the moment the file is written.
    if (cancelled && cancelled()) {
        outcome.What = SaverOutcome::Kind::Cancelled;
        return outcome;
    }
    const std::string failure = photoset::WriteFileReplacing(order.Target, made.Bytes);
    if (!failure.empty()) {
        outcome.What = SaverOutcome::Kind::Failed;
        outcome.Message = "The saver could not be written: " + failure +
                          ". The file there was left as it was.";
        return outcome;
    }
    outcome.What = SaverOutcome::Kind::Written;
    outcome.Message = "The saver was written to \"" + order.Target +
                      "\". Run it as \"Install.exe\" from its folder to install it.";
    return outcome;
}

}  // namespace maker
