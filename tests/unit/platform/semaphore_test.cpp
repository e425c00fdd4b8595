// Named semaphores: creating or opening in one step, ERROR_ALREADY_EXISTS,
// another process's object, failures, closing handles.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

const char* const kName = "SimpleSaverSemaphore";

class Semaphores : public platform_test::PlatformTest {};

bool PositiveAsInt32(HANDLE handle) {
    return static_cast<std::int32_t>(
                   static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle))) > 0;
}

TEST_F(Semaphores, TheFirstCreatesAndTheSecondOpens) {
    const HANDLE first = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_TRUE(PositiveAsInt32(first));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(m.NamedObjectExists(kName));
    const HANDLE second = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_TRUE(PositiveAsInt32(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(m.OpenKernelHandles(), 2);
    EXPECT_NE(CloseHandle(second), 0);
    EXPECT_TRUE(m.NamedObjectExists(kName));
    EXPECT_NE(CloseHandle(first), 0);
    EXPECT_FALSE(m.NamedObjectExists(kName));
    EXPECT_EQ(CloseHandle(first), 0);
}

TEST_F(Semaphores, AnotherInstancesSemaphoreIsOpened) {
    m.HoldSemaphoreElsewhere(kName);
    const HANDLE handle = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(handle);
    EXPECT_TRUE(m.NamedObjectExists(kName));
    m.ReleaseSemaphoreElsewhere(kName);
    EXPECT_FALSE(m.NamedObjectExists(kName));
}

TEST_F(Semaphores, NamesAreCaseSensitive) {
    m.HoldSemaphoreElsewhere(kName);
    CreateSemaphoreA(nullptr, 0, 1, "simplesaversemaphore");
    EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(Semaphores, CreationCanFail) {
    m.SetSemaphoreCreationFails(true);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 0, 1, kName), nullptr);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(m.NamedObjectExists(kName));
    m.SetSemaphoreCreationFails(false);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 2, 1, kName), nullptr);  // initial count above the maximum
}

TEST_F(Semaphores, TheProcessEndClosesItsHandles) {
    Run([] { CreateSemaphoreA(nullptr, 0, 1, kName); });
    EXPECT_FALSE(m.NamedObjectExists(kName));
    EXPECT_EQ(m.OpenKernelHandles(), 0);
}

}  // namespace
