// How soon the maker's window shows a photo's thumbnail after it is added: the time from
// handing a file to the window's reading thread to its thumbnail coming out, and to its frames
// for the preview, for each photo named, in three rounds; prints each and the medians.
//
//   maker_thumbnail_bench PHOTO...
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "maker/window/photo_reader.h"
#ifdef _WIN32
#include "maker/window/system_codecs.h"
#endif

namespace {

photoset::Photo Read(const std::string& path, const photoset::SizeCheck& largeEnough) {
#ifdef _WIN32
    return maker::ReadAnyPhoto(path, largeEnough);
#else
    return photoset::PhotoFile(path).Decode(largeEnough);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: maker_thumbnail_bench PHOTO...\n");
        return 2;
    }
    std::mutex mutex;
    std::condition_variable woken;
    maker::PhotoReader reader(
            Read, [&] { woken.notify_all(); }, 96, 72);
    std::vector<double> thumbnails, frames;
    std::uint64_t id = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i < argc; ++i) {
            const double start = bench::NowMilliseconds();
            reader.Read(++id, argv[i]);
            double thumbnail = 0;
            for (bool done = false; !done;) {
                maker::ReadOutcome outcome;
                if (!reader.Collect(outcome)) {
                    std::unique_lock<std::mutex> lock(mutex);
                    woken.wait_for(lock, std::chrono::milliseconds(5));
                    continue;
                }
                const double now = bench::NowMilliseconds() - start;
                if (outcome.What == maker::ReadOutcome::Kind::Thumbnail) {
                    thumbnail = now;
                    thumbnails.push_back(now);
                } else {
                    if (outcome.What == maker::ReadOutcome::Kind::Refused)
                        std::printf("%s: refused: %s\n", argv[i], outcome.Refusal.c_str());
                    else
                        frames.push_back(now);
                    std::printf("round %d %s: thumbnail %.0f ms, frames %.0f ms\n", round + 1,
                                argv[i], thumbnail, now);
                    done = true;
                }
            }
        }
    }
    std::printf("median: thumbnail %.0f ms, frames %.0f ms\n", bench::Median(thumbnails),
                bench::Median(frames));
    return 0;
}
