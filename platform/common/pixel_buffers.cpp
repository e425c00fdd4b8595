#include "platform/common/pixel_buffers.h"

#include <algorithm>
#include <utility>

namespace pixel_buffers {

namespace {

/// Enough for the pictures of a transition (the outgoing and incoming pictures, each kept
/// as source and scaled pixels) without holding memory the show no longer needs.
constexpr std::size_t MostKept = 4;

std::vector<Buffer>& Kept() {
    static auto* kept = new std::vector<Buffer>();  // outlives every graphic destroyed at exit
    return *kept;
}

}  // namespace

void Resize(Buffer& Pixels, std::size_t Count) {
    if (Pixels.capacity() < Count) {
        std::vector<Buffer>& kept = Kept();
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->capacity() >= Count &&
                (best == kept.end() || it->capacity() < best->capacity()))
                best = it;
        }
        if (best != kept.end()) {
            GiveBack(Pixels);
            Pixels = std::move(*best);
            kept.erase(best);
        }
    }
    Pixels.resize(Count);
}

void GiveBack(Buffer& Pixels) {
    if (Pixels.capacity() == 0)
        return;
    std::vector<Buffer>& kept = Kept();
    kept.push_back(std::move(Pixels));
    Pixels = Buffer();
    if (kept.size() > MostKept) {
        const auto smallest = std::min_element(
                kept.begin(), kept.end(),
                [](const Buffer& a, const Buffer& b) { return a.capacity() < b.capacity(); });
        kept.erase(smallest);
    }
}

std::size_t KeptCount() {
    return Kept().size();
}

}  // namespace pixel_buffers
