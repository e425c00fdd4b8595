// The fixture of every contract test: a fresh platform before, no forms left after.
#pragma once

#include <gtest/gtest.h>

#include "platform/forms.h"
#include "support/plain_form.h"
#include "support/world.h"

namespace contract {

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override { FreshPlatform(); }
    void TearDown() override { Application->DestroyForms(); }

    /// A form made by the application (the first one made is the main form).
    template <class F>
    F* MakeForm() {
        F* form = nullptr;
        Application->CreateForm(form);
        return form;
    }
};

}  // namespace contract
