#include "maker_command.h"

#include "photo.h"
#include "photo_set.h"

namespace photoset {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

void TellRepeats(const std::vector<std::string>& photos,
                 const std::function<void(const std::string&)>& say) {
    if (photos.size() >= static_cast<std::size_t>(kPlaces))
        return;
    say(std::to_string(photos.size()) + (photos.size() == 1 ? " photo" : " photos") +
        " for the show's " + std::to_string(kPlaces) +
        " places: they repeat in order, starting again from the first:");
    const std::vector<int> photoOf = PhotoOfPlace(static_cast<int>(photos.size()));
    for (std::size_t photo = 0; photo < photos.size(); ++photo) {
        std::string places;
        for (int place = 0; place < kPlaces; ++place) {
            if (photoOf[static_cast<std::size_t>(place)] == static_cast<int>(photo))
                places += std::string(places.empty() ? "" : " ") + static_cast<char>('a' + place);
        }
        say("  " + places + "  " + Quoted(photos[photo]));
    }
}

}  // namespace

MakerCommand ParseMakerCommand(const std::vector<std::string>& arguments) {
    MakerCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--fit") {
            command.Request.Mode = FitMode::Fit;
        } else if (argument == "--fill") {
            command.Request.Mode = FitMode::Fill;
        } else if (argument == "--name" || argument == "--saver" || argument == "--output") {
            if (!hasValue) {
                command.Problem = argument + " needs a value";
                return command;
            }
            std::string& value = argument == "--name"    ? command.Request.Name
                                 : argument == "--saver" ? command.Saver
                                                         : command.Output;
            value = arguments[++i];
        } else if (argument == "--") {
            command.Request.Photos.insert(command.Request.Photos.end(),
                                          arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                          arguments.end());
            break;
        } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
            command.Problem = "unknown option " + argument;
            return command;
        } else {
            command.Request.Photos.push_back(argument);
        }
    }
    if (command.Output.empty())
        command.Problem = "--output FILE is missing";
    return command;
}

int RunMakerCommand(const MakerCommand& command, const std::vector<std::uint8_t>& installExe,
                    const std::function<void(const std::string&)>& say) {
    SaverRequest request = command.Request;
    try {
        request.Photos = ChoosePhotos(
                command.Request.Photos,
                request.OtherFormats ? PhotoFormats::WithSystemCodecs : PhotoFormats::JpegAndPng);
    } catch (const PhotoRefused& refusal) {
        say(refusal.what());
        return 1;
    }
    MadeSaver made;
    try {
        made = MakeSaverFile(request, installExe, {}, {});
    } catch (const std::exception& fault) {
        say(std::string("the photos cannot be made into pictures: ") + fault.what());
        return 1;
    }
    for (const PhotoRefusal& refusal : made.Refusals)
        say(Quoted(refusal.Path) + " " + refusal.Reason);
    if (!made.Refusals.empty()) {
        say(std::to_string(made.Refusals.size()) + " of " + std::to_string(request.Photos.size()) +
            (request.Photos.size() == 1 ? " photo" : " photos") + " refused; no saver made");
        return 1;
    }
    if (!made.Refusal.empty()) {
        say(made.Refusal + "; no saver made");
        return 1;
    }
    TellRepeats(request.Photos, say);
    const std::string failure = WriteFileReplacing(command.Output, made.Bytes);
    if (!failure.empty()) {
        say(failure);
        return 1;
    }
    return 0;
}

}  // namespace photoset
