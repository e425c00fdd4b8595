// What a fuzz target does when the code under test breaks a promise that no sanitizer sees:
// says which, and aborts, so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "fuzz target: broken promise: %s\n", promise);
        std::abort();
    }
}

}  // namespace fuzz
