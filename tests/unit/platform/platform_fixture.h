// Helpers for the platform's own tests: a plain form made through the
// application object, and running code as the program on the machine.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/forms.h"
#include "platform/sim/test_support.h"
#include "tests/contract/support/plain_form.h"

namespace platform_test {

/// A form without a frame at (0, 0) with a white 200 by 100 client area, hidden until shown.
using PlainForm = contract::PlainForm;

class PlatformTest : public sim::MachineTest {
protected:
    /// A form made by the application (the first one is the main form).
    template <class F = PlainForm>
    F* MakeForm() {
        F* form = nullptr;
        Application->CreateForm(form);
        return form;
    }

    /// Runs body as the program's entry; returns the exit code (-1 when the machine stopped it).
    /// A body that returns ends the process through Halt, which destroys the forms; a test that
    /// reads forms afterwards pumps messages directly (Application->ProcessMessages()) instead.
    int Run(const std::function<void()>& body) { return m.RunProgram(body); }

    /// Runs the application's message loop until the time limit.
    void RunLoopUntil(std::uint64_t limit) {
        m.SetTimeLimit(limit);
        Run([] { Application->Run(); });
    }
};

}  // namespace platform_test
