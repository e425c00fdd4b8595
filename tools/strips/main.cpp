// strips: the README's pictures of the four transitions, made by the show's own
// code on the simulated machine. Each transition becomes one PNG strip of five
// frames: the screen just before it, at a quarter, half and three quarters of
// its run, and the next picture shown after it.
//
//   strips <folder>           writes fan.png, grid.png, sweep.png, dissolve.png
//   strips --check <folder>   fails unless the files there equal what it would write
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "film.h"
#include "frame.h"
#include "palette.h"
#include "png_file.h"

namespace {

constexpr int kFrameWidth = 192;  // 1024 by 768 shrunk to three sixteenths
constexpr int kFrameHeight = 144;
constexpr int kGap = 4;
constexpr std::uint32_t kGapColour = 0xFFFFFF;
// After the transition, long enough for the window to have painted the next picture.
constexpr std::uint64_t kAfterEnd = 200;

struct Strip {
    std::string fileName;
    std::vector<std::uint8_t> png;
    strips::Transition transition;
};

std::vector<Strip> MakeStrips() {
    const std::vector<strips::Transition> transitions = strips::TimeTransitions();
    std::vector<std::uint64_t> times;
    for (const strips::Transition& t : transitions) {
        const std::uint64_t length = t.end - t.start;
        times.insert(times.end(), {t.start - 1, t.start + length / 4, t.start + length / 2,
                                   t.start + length * 3 / 4, t.end + kAfterEnd});
    }
    const std::vector<strips::Frame> screens = strips::FilmScreens(times);

    std::vector<Strip> made;
    for (std::size_t k = 0; k < transitions.size(); ++k) {
        std::vector<strips::Frame> frames;
        for (std::size_t i = 0; i < 5; ++i)
            frames.push_back(strips::Shrink(screens[k * 5 + i], kFrameWidth, kFrameHeight));
        const strips::Frame strip = strips::SideBySide(frames, kGap, kGapColour);
        made.push_back({transitions[k].name + ".png",
                        strips::EncodePng(strips::ReduceColours(strip)), transitions[k]});
    }
    return made;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Run(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: strips [--check] <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    int status = 0;
    if (!check)
        std::filesystem::create_directories(folder);
    for (const Strip& strip : MakeStrips()) {
        const std::filesystem::path path = folder / strip.fileName;
        if (check) {
            if (ReadFile(path) != strip.png) {
                std::fprintf(stderr,
                             "%s is not what the show makes now: run tools/make-readme-pictures\n",
                             path.string().c_str());
                status = 1;
            }
        } else if (!WriteFile(path, strip.png)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            status = 1;
        } else {
            const strips::Transition& t = strip.transition;
            std::printf("%s: %zu bytes; the %s ran from %llu to %llu ms\n", path.string().c_str(),
                        strip.png.size(), t.name.c_str(), static_cast<unsigned long long>(t.start),
                        static_cast<unsigned long long>(t.end));
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "strips: %s\n", error.what());
        return 1;
    }
}
