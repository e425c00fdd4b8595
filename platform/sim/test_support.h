// GoogleTest support for tests on the simulated machine: a fixture that gives
// every test a fresh machine and writes the screen of a failed test to
// <test-screens>/<suite>.<test>.ppm (SAVER_TEST_SCREENS_DIR when the build
// defines it, else build/native/test-screens below the source tree).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sim/machine.h"

namespace sim {

/// The folder that screens of failed tests go to.
inline std::string TestScreensDirectory() {
#if defined(SAVER_TEST_SCREENS_DIR)
    return SAVER_TEST_SCREENS_DIR;
#else
    std::string here = __FILE__;
    const auto at = here.rfind("platform");
    const std::string root = at == std::string::npos ? std::string() : here.substr(0, at);
    return root + "build/native/test-screens";
#endif
}

/// Saves the screen as <TestScreensDirectory()>/<suite>.<test>.ppm; returns the path.
inline std::string SaveScreenOfCurrentTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info == nullptr ? std::string("unknown")
                                       : std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    }
    const std::string directory = TestScreensDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    const std::string path = directory + "/" + name + ".ppm";
    machine().SaveScreen(path);
    return path;
}

/// A fresh machine for every test (Config() may be overridden).
class MachineTest : public ::testing::Test {
protected:
    virtual MachineConfig Config() const { return MachineConfig(); }
    void SetUp() override { machine().Reset(Config()); }
    void TearDown() override {
        if (HasFailure())
            SaveScreenOfCurrentTest();
    }
    Machine& m = machine();
};

}  // namespace sim
