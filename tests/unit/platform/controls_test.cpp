// Edit boxes and buttons: their text, focus in tab order, clicks by mouse and
// keyboard, typing, and painting with the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/form_backend.h"
#include "platform_fixture.h"

namespace {

class DialogForm : public platform_test::PlainForm {
public:
    DialogForm() {
        Ok = Add<TButton>();
        Ok->SetBounds(10, 10, 75, 25);
        Ok->Caption = "OK";
        Ok->TabOrder = 0;
        First = Add<TEdit>();
        First->SetBounds(10, 50, 40, 20);
        First->SetText("10");
        First->TabOrder = 1;
        Second = Add<TEdit>();
        Second->SetBounds(60, 50, 40, 20);
        Second->SetText("100");
        Second->TabOrder = 2;
    }
    TButton* Ok;
    TEdit* First;
    TEdit* Second;
};

class Controls : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        form = MakeForm<DialogForm>();
        form->Ok->OnClick = [this](TObject*) { clicks.push_back("ok"); };
        form->First->OnClick = [this](TObject*) { clicks.push_back("first"); };
        form->OnClick = [this](TObject*) { clicks.push_back("form"); };
    }
    DialogForm* form = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Controls, EditTextReadsBackAsSetBeforeAndAfterTheWindowExists) {
    EXPECT_EQ(form->First->Handle(), nullptr);
    EXPECT_EQ(form->First->Text(), "10");
    form->Show();
    ASSERT_NE(form->First->Handle(), nullptr);
    EXPECT_EQ(form->First->Text(), "10");
    EXPECT_EQ(m.Window(form->First->Handle())->text, "10");
    EXPECT_EQ(m.Window(form->First->Handle())->parent, form->Handle());
    form->First->SetText("");
    EXPECT_EQ(form->First->Text(), "");
    form->First->SetText(" 42");
    EXPECT_EQ(form->First->Text(), " 42");
    m.SetEditText(form->Second->Handle(), "typed");
    EXPECT_EQ(form->Second->Text(), "typed");
    FormBackend::DestroyHandle(*form);
    EXPECT_EQ(form->Second->Text(), "typed");  // kept when the window goes
}

TEST_F(Controls, TheFirstControlInTabOrderHasTheFocusAndTabMovesIt) {
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.FocusWindow(), form->Ok->Handle());
    const HWND expected[] = {form->First->Handle(), form->Second->Handle(), form->Ok->Handle()};
    for (HWND next : expected) {
        m.PostKeyDown(m.Now(), sim::kVkTab);
        Application->ProcessMessages();
        EXPECT_EQ(m.FocusWindow(), next);
    }
}

TEST_F(Controls, SetFocusBeforeTheWindowExistsTakesEffectOnActivation) {
    form->Second->SetFocus();
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.FocusWindow(), form->Second->Handle());
}

TEST_F(Controls, ClicksReachTheControlUnderThePointer) {
    form->Show();
    Application->ProcessMessages();
    m.PostClick(m.Now(), 20, 20);   // the button
    m.PostClick(m.Now(), 20, 60);   // the first edit box, which takes the focus
    m.PostClick(m.Now(), 150, 90);  // the form
    m.PostMouseDown(m.Now(), 20, 20);
    m.PostMouseUp(m.Now(), 150, 90);  // released elsewhere: no click
    Application->ProcessMessages();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "first", "form"}));
    EXPECT_EQ(m.FocusWindow(), form->Ok->Handle());
}

TEST_F(Controls, TypingGoesToTheFocusedEditBox) {
    form->Show();
    Application->ProcessMessages();
    m.PostClick(m.Now(), 20, 60);
    for (char c : std::string("5x"))
        m.PostChar(m.Now(), c);
    m.PostKeyDown(m.Now(), sim::kVkBack);
    m.PostChar(m.Now(), '\t');  // not a printable character
    Application->ProcessMessages();
    EXPECT_EQ(form->First->Text(), "105");
}

TEST_F(Controls, SpaceOrReturnClickAFocusedButton) {
    form->Show();
    Application->ProcessMessages();
    m.PostKeyDown(m.Now(), sim::kVkSpace);
    m.PostKeyDown(m.Now(), sim::kVkReturn);
    m.PostKeyDown(m.Now(), 'A');
    Application->ProcessMessages();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(Controls, AClickedButtonRedrawsThroughAPaintMessage) {
    form->Show();
    Application->ProcessMessages();
    form->Ok->OnClick = [this](TObject*) { Application->Terminate(); };
    m.PostClick(m.Now(), 20, 20);
    m.SetTimeLimit(m.Now() + 100);
    m.recorder().paints.clear();
    Application->Run();  // ends with the click; the button's paint is still waiting
    EXPECT_TRUE(m.recorder().paints.empty());
    Application->ProcessMessages();
    ASSERT_EQ(m.recorder().paints.size(), 1u);
    EXPECT_EQ(m.recorder().paints[0].area, Rect(10, 10, 85, 35));
}

TEST_F(Controls, ControlsArePaintedWithTheForm) {
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(m.Pixel(10, 10), 0x404040u);   // the button's border
    EXPECT_EQ(m.Pixel(12, 12), 0xD4D0C8u);   // its face
    EXPECT_EQ(m.Pixel(12, 52), 0xFFFFFFu);   // the edit box
    EXPECT_EQ(m.Pixel(150, 90), 0xFFFFFFu);  // the white form
}

}  // namespace
