// The bodies of callbacks that the system calls (enumerations, window procedures of others): no
// C++ exception may unwind through the system's frames, so one raised in a body is kept and the
// callback answers FALSE, which ends an enumeration; the caller raises it again once the system
// has returned.
#pragma once

#include <exception>
#include <utility>

#include "platform/wintypes.h"

/// Runs body; TRUE when it returned, FALSE when it raised (the exception kept in failure).
template <class Body>
BOOL CallbackBody(std::exception_ptr& failure, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return 1;
    } catch (...) {
        failure = std::current_exception();
        return 0;
    }
}

/// Raises what a callback body kept, if anything.
inline void RaiseCaught(const std::exception_ptr& failure) {
    if (failure)
        std::rethrow_exception(failure);
}
