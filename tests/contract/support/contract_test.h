// The fixture of every contract test: a fresh platform before, no forms left after.
#pragma once

#include <gtest/gtest.h>

#include "platform/forms.h"
#include "support/world.h"

namespace contract {

/// A borderless form at the screen's top-left corner with a white 200 by 100 client area.
class PlainForm : public TForm {
public:
    PlainForm() {
        BorderStyle = TBorderStyle::bsNone;
        SetLeft(0);
        SetTop(0);
        SetClientWidth(200);
        SetClientHeight(100);
        SetColor(clWhite);
    }
};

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
