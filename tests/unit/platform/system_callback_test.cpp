// Callbacks the system calls: an exception raised in one stays on our side of the system's
// frames, ends the enumeration, and is raised again after it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/common/system_callback.h"

namespace {

/// An enumeration as the system runs one: it calls back for each item until an answer is FALSE.
template <class Callback>
int Enumerate(int items, Callback callback) {
    int called = 0;
    for (int item = 0; item < items; ++item) {
        ++called;
        if (!callback(item))
            break;
    }
    return called;
}

TEST(SystemCallback, AnExceptionEndsTheEnumerationAndIsRaisedAfterIt) {
    std::exception_ptr failure;
    std::vector<int> seen;
    const int called = Enumerate(5, [&](int item) {
        return CallbackBody(failure, [&] {
            if (item == 2)
                throw std::bad_alloc();
            seen.push_back(item);
        });
    });
    EXPECT_EQ(called, 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_THROW(RaiseCaught(failure), std::bad_alloc);
}

TEST(SystemCallback, BodiesThatReturnLetTheEnumerationRunToItsEnd) {
    std::exception_ptr failure;
    int sum = 0;
    EXPECT_EQ(Enumerate(4, [&](int item) { return CallbackBody(failure, [&] { sum += item; }); }),
              4);
    EXPECT_EQ(sum, 6);
    EXPECT_FALSE(failure);
    EXPECT_NO_THROW(RaiseCaught(failure));
}

TEST(SystemCallback, AnyExceptionIsKeptAsItWas) {
    std::exception_ptr failure;
    EXPECT_EQ(CallbackBody(failure, [] { throw std::runtime_error("monitor info"); }), 0);
    try {
        RaiseCaught(failure);
        ADD_FAILURE() << "nothing raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "monitor info");
    }
}

}  // namespace
