// The simulation's named objects: what it keeps of them, another process's object, creation made
// to fail, handles given back at the process's end. What semaphores promise is pinned by the
// contract tests (tests/contract/semaphore_test.cpp), on both backends.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "platform_fixture.h"

namespace {

const char* const kName = "SimpleSaverSemaphore";

class Semaphores : public platform_test::PlatformTest {};

TEST_F(Semaphores, TheMachineKeepsANamedObjectWhileAHandleIsOpen) {
    const HANDLE first = CreateSemaphoreA(nullptr, 0, 1, kName);
    const HANDLE second = CreateSemaphoreA(nullptr, 0, 1, kName);
    EXPECT_TRUE(m.NamedObjectExists(kName));
    EXPECT_EQ(m.OpenKernelHandles(), 2);
    CloseHandle(second);
    EXPECT_TRUE(m.NamedObjectExists(kName));
    CloseHandle(first);
    EXPECT_FALSE(m.NamedObjectExists(kName));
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

TEST_F(Semaphores, CreationCanFail) {
    m.SetSemaphoreCreationFails(true);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 0, 1, kName), nullptr);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(m.NamedObjectExists(kName));
}

TEST_F(Semaphores, TheProcessEndClosesItsHandles) {
    Run([] { CreateSemaphoreA(nullptr, 0, 1, kName); });
    EXPECT_FALSE(m.NamedObjectExists(kName));
    EXPECT_EQ(m.OpenKernelHandles(), 0);
}

}  // namespace
