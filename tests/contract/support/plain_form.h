// A form the platform's tests draw on, on both backends.
#pragma once

#include "platform/forms.h"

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

}  // namespace contract
