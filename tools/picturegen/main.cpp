// picturegen: makes the picture set, a.jpg to s.jpg and cpl.jpg, and the
// program's icon, icon.ico (and icon.png, its largest image), from scenes
// drawn in code. The same program makes the same bytes on
// every run: no clock, no shared random state, no library maths whose last bits vary.
//
//   picturegen [--report] [--only NAME] OUTPUT_DIRECTORY
//
// It checks what the tests of the saver rely on (size, bright edges, a mean
// colour and corner colours that tell the pictures apart) and fails if a
// picture breaks that. --report prints the table of colours.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "icon_file.h"
#include "image.h"
#include "jpeg_file.h"
#include "maths.h"
#include "report.h"
#include "scenes/scenes.h"

namespace {

using picturegen::Scene;

struct Entry {
    const char* Name;
    Scene (*Make)();
    int Width;
    int Height;
    int Samples;  // per pixel in each direction
};

const Entry entries[] = {
        {"a", picturegen::MakeSunset, 1024, 768, 3},
        {"b", picturegen::MakeNightSky, 1024, 768, 3},
        {"c", picturegen::MakeSea, 1024, 768, 3},
        {"d", picturegen::MakeMountains, 1024, 768, 3},
        {"e", picturegen::MakeDesert, 1024, 768, 3},
        {"f", picturegen::MakeForest, 1024, 768, 3},
        {"g", picturegen::MakeCity, 1024, 768, 3},
        {"h", picturegen::MakeAurora, 1024, 768, 3},
        {"i", picturegen::MakeRings, 1024, 768, 3},
        {"j", picturegen::MakeMosaic, 1024, 768, 3},
        {"k", picturegen::MakeMeadow, 1024, 768, 3},
        {"l", picturegen::MakeMarble, 1024, 768, 3},
        {"m", picturegen::MakeStainedGlass, 1024, 768, 3},
        {"n", picturegen::MakeSpiral, 1024, 768, 3},
        {"o", picturegen::MakeRainbow, 1024, 768, 3},
        {"p", picturegen::MakeReef, 1024, 768, 3},
        {"q", picturegen::MakeAutumn, 1024, 768, 3},
        {"r", picturegen::MakeLighthouse, 1024, 768, 3},
        {"s", picturegen::MakePlanet, 1024, 768, 3},
        {"cpl", picturegen::MakePreview, 154, 115, 6},
};

constexpr int Quality = 85;

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

struct Result {
    std::string Path;
    bool Written = false;
    picturegen::PictureStatistics Statistics;
};

Result Make(const Entry& entry, const std::string& directory) {
    const picturegen::Image image =
            picturegen::Render(entry.Make(), entry.Width, entry.Height, entry.Samples);
    const std::vector<std::uint8_t> bytes = picturegen::EncodeJpeg(image, Quality);
    Result result;
    result.Path = directory + "/" + entry.Name + ".jpg";
    result.Written = WriteFile(result.Path, bytes);
    // Measure what a viewer of the file sees, after compression.
    result.Statistics =
            picturegen::Measure(entry.Name, picturegen::DecodeJpeg(bytes), bytes.size());
    return result;
}

int Usage() {
    std::fprintf(stderr, "usage: picturegen [--report] [--only NAME] OUTPUT_DIRECTORY\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool report = false;
    std::string only;
    std::string directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0) {
            report = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (argv[i][0] == '-' || !directory.empty()) {
            return Usage();
        } else {
            directory = argv[i];
        }
    }
    if (directory.empty()) {
        return Usage();
    }

    std::vector<const Entry*> chosen;
    for (const Entry& entry : entries) {
        if (only.empty() || only == entry.Name) {
            chosen.push_back(&entry);
        }
    }
    // Pictures are independent of each other, so they are made in parallel;
    // each lands in its own slot, so the order of finishing does not matter.
    std::vector<Result> results(chosen.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&chosen, &results, &next, &directory]() {
        for (std::size_t i = next++; i < chosen.size(); i = next++) {
            results[i] = Make(*chosen[i], directory);
        }
    };
    const unsigned threads = std::max(1U, std::min(std::thread::hardware_concurrency(),
                                                   static_cast<unsigned>(chosen.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (only.empty() || only == "icon") {
        std::vector<picturegen::IconImage> icons;
        for (const int size : picturegen::kIconSizes)
            icons.push_back(picturegen::DrawIcon(size));
        // The icon, and its largest image alone for the README.
        const std::string path = directory + "/icon.ico";
        const std::string largest = directory + "/icon.png";
        if (!WriteFile(path, picturegen::EncodeIcon(icons)) ||
            !WriteFile(largest, picturegen::EncodePng(icons.back()))) {
            std::fprintf(stderr, "picturegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::vector<picturegen::PictureStatistics> statistics;
    for (const Result& result : results) {
        if (!result.Written) {
            std::fprintf(stderr, "picturegen: cannot write %s\n", result.Path.c_str());
            return 1;
        }
        statistics.push_back(result.Statistics);
    }
    if (report) {
        picturegen::PrintReport(statistics, stdout);
        std::fflush(stdout);
    }
    return picturegen::CheckPictures(statistics, stderr) ? 0 : 1;
}
