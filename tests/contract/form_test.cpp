// Forms: outer and client sizes with and without a frame, before and after the window exists,
// centring on the screen, and what a shown form paints (background, controls in order of
// creation, OnPaint last), read back from the screen.
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/winapi.h"
#include "support/contract_test.h"
#include "support/pixels.h"

namespace {

using contract::Screenshot;

class Forms : public contract::ContractTest {};

struct SizeCase {
    const char* what;
    TBorderStyle style;
    bool setClient;  // the client size given (else the outer size)
};

TEST_F(Forms, OuterAndClientSizesDifferByTheFrameBeforeAndAfterTheWindowExists) {
    const SizeCase cases[] = {
            {"no frame, client size", TBorderStyle::bsNone, true},
            {"no frame, outer size", TBorderStyle::bsNone, false},
            {"single frame, client size", TBorderStyle::bsSingle, true},
            {"single frame, outer size", TBorderStyle::bsSingle, false},
            {"sizeable frame, client size", TBorderStyle::bsSizeable, true},
            {"sizeable frame, outer size", TBorderStyle::bsSizeable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = MakeForm<TForm>();
        form->BorderStyle = c.style;
        form->SetLeft(40);
        form->SetTop(30);
        if (c.setClient) {
            form->SetClientWidth(300);
            form->SetClientHeight(200);
        } else {
            form->SetWidth(300);
            form->SetHeight(200);
        }
        const int frameWidth = form->Width() - form->ClientWidth();
        const int frameHeight = form->Height() - form->ClientHeight();
        if (c.style == TBorderStyle::bsNone) {
            EXPECT_EQ(frameWidth, 0);
            EXPECT_EQ(frameHeight, 0);
        } else {
            EXPECT_GT(frameWidth, 0);
            EXPECT_GT(frameHeight, frameWidth);  // the caption bar
        }
        form->Show();
        // The size given is the size the window has; the other follows by the same frame.
        EXPECT_EQ(c.setClient ? form->ClientWidth() : form->Width(), 300);
        EXPECT_EQ(c.setClient ? form->ClientHeight() : form->Height(), 200);
        EXPECT_EQ(form->Width() - form->ClientWidth(), frameWidth);
        EXPECT_EQ(form->Height() - form->ClientHeight(), frameHeight);
        EXPECT_EQ(form->Left(), 40);
        EXPECT_EQ(form->Top(), 30);
        RECT rect{};
        ASSERT_NE(GetWindowRect(form->Handle(), &rect), 0);
        EXPECT_EQ(Rect(rect.left, rect.top, rect.right, rect.bottom),
                  Rect(40, 30, 40 + form->Width(), 30 + form->Height()));

        // Resizing the shown form keeps the same bookkeeping.
        form->SetClientWidth(250);
        EXPECT_EQ(form->ClientWidth(), 250);
        EXPECT_EQ(form->Width(), 250 + frameWidth);
        form->SetHeight(150 + frameHeight);
        EXPECT_EQ(form->ClientHeight(), 150);
        Application->DestroyForms();
    }
}

TEST_F(Forms, ACentredFormIsPlacedInTheMiddleOfTheScreen) {
    auto* form = MakeForm<TForm>();
    form->BorderStyle = TBorderStyle::bsSingle;
    form->Position = TPosition::poScreenCenter;
    form->SetClientWidth(316);
    form->SetClientHeight(89);
    form->Show();
    EXPECT_EQ(form->Left(), (Screen->Width() - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (Screen->Height() - form->Height()) / 2);
    EXPECT_EQ(form->ClientWidth(), 316);
}

/// A picture control that fills its bounds with one colour.
class Patch : public TImage {
public:
    explicit Patch(TForm* parent) : TImage(parent) {}
    void SetColour(std::uint32_t pixel) {
        auto bitmap = contract::Filled(2, 2, pixel);
        Picture()->Assign(bitmap.get());
        Stretch = true;
    }
};

TEST_F(Forms, AShownFormPaintsItsBackgroundControlsAndOnPaintInThatOrder) {
    auto* form = MakeForm<contract::PlainForm>();
    form->SetColor(static_cast<TColor>(0x00FF00));  // green
    auto* lower = form->Add<Patch>();
    lower->SetBounds(10, 10, 50, 50);
    lower->SetColour(0xFF0000);
    auto* upper = form->Add<Patch>();
    upper->SetBounds(40, 40, 50, 50);
    upper->SetColour(0x0000FF);
    form->OnPaint = [&](TObject*) {
        form->Canvas()->MoveTo(0, 95);
        form->Canvas()->LineTo(200, 95);
    };
    form->Show();
    const auto shot = Screenshot(Rect(0, 0, 200, 100));
    const PixelView pixels = shot->Pixels();
    EXPECT_EQ(pixels.At(5, 5), 0x00FF00u);    // background
    EXPECT_EQ(pixels.At(20, 20), 0xFF0000u);  // the first control
    EXPECT_EQ(pixels.At(45, 45), 0x0000FFu);  // the later one lies above it
    EXPECT_EQ(pixels.At(85, 85), 0x0000FFu);
    EXPECT_EQ(pixels.At(150, 95), 0x000000u);  // OnPaint's line
    EXPECT_EQ(pixels.At(199, 99), 0x00FF00u);
}

}  // namespace
