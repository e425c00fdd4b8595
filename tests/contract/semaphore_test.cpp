// Named semaphores: creating or opening in one step, ERROR_ALREADY_EXISTS, names with case,
// closing handles, refused arguments.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "support/contract_test.h"

namespace {

const char* const kName = "quorlix1 contract semaphore";

class Semaphores : public contract::ContractTest {};

bool PositiveAsInt32(HANDLE handle) {
    return static_cast<std::int32_t>(
                   static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle))) > 0;
}

TEST_F(Semaphores, TheFirstCreatesAndTheSecondOpensUntilTheLastHandleCloses) {
    const HANDLE first = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_TRUE(PositiveAsInt32(first));
    EXPECT_EQ(GetLastError(), 0u);
    const HANDLE second = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_TRUE(PositiveAsInt32(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(CloseHandle(second), 0);
    EXPECT_NE(CloseHandle(first), 0);
    EXPECT_EQ(CloseHandle(first), 0);
    // Every handle closed: the name is free again.
    const HANDLE again = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(again);
}

TEST_F(Semaphores, NamesAreCaseSensitive) {
    const HANDLE upper = CreateSemaphoreA(nullptr, 0, 1, "QUORLIX1 CONTRACT SEMAPHORE");
    const HANDLE lower = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(lower);
    CloseHandle(upper);
}

TEST_F(Semaphores, AnInitialCountAboveTheMaximumIsRefused) {
    EXPECT_EQ(CreateSemaphoreA(nullptr, 2, 1, kName), nullptr);
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
}

}  // namespace
