// The settings window: the load on first activation (or the defaults written),
// the store from the destroy handler with its bounds, and every failure.
#include <gtest/gtest.h>

#include "support/program_test.h"

namespace {

const char* const kKey = "Software\\quorlix1";

class Dialog : public ProgramTest {
protected:
    void StartDialog() { StartAs("C:\\Windows\\quorlix1.scr", "quorlix1.scr /c"); }

    HWND Edit1() const { return Settings::Form3->Edit1->Handle(); }
    HWND Edit2() const { return Settings::Form3->Edit2->Handle(); }

    void PressOk(std::uint64_t at) {
        machine.At(at, [this, at] {
            const TRect r = machine.Window(Settings::Form3->Button1->Handle())->rect;
            machine.PostClick(at, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        });
    }
    void CloseBox(std::uint64_t at) {
        machine.At(at, [this, at] { machine.PostClose(at, Settings::Form3->Handle()); });
    }
    void Type(std::uint64_t at, const std::string& interval, const std::string& scale) {
        machine.At(at, [this, interval, scale] {
            machine.SetEditText(Edit1(), interval);
            machine.SetEditText(Edit2(), scale);
        });
    }
    std::optional<std::int32_t> Stored(const char* name) const {
        return machine.RegistryDword(kKey, name);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : machine.recorder().messageBoxes)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(Dialog, FirstRunWritesTheDefaultsBeforeAnyInput) {
    StartDialog();
    std::optional<std::int32_t> delay, scaling;
    std::string shown1, shown2;
    machine.At(100, [&] {
        delay = Stored("delay");
        scaling = Stored("scaling");
        shown1 = Settings::Form3->Edit1->Text();
        shown2 = Settings::Form3->Edit2->Text();
    });
    CloseBox(200);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(delay, 10);
    EXPECT_EQ(scaling, 100);
    EXPECT_EQ(shown1, "10");
    EXPECT_EQ(shown2, "100");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(machine.recorder().timerResolution.empty());  // nothing here needs short pauses
}

struct StoreCase {
    const char* interval;
    const char* scale;
    bool byOk;
    std::int32_t delay, scaling;  // what the key holds afterwards
    const char* message;          // "" for none
};

TEST_F(Dialog, StoresTheBoxesWithinTheirBounds) {
    const StoreCase cases[] = {
            {"5", "80", true, 5, 80, ""},
            {"2", "120", true, 3, 100, ""},
            {"61", "49", false, 60, 50, ""},
            {"3", "50", true, 3, 50, ""},
            {"60", "100", false, 60, 100, ""},
            {" 42", "50", true, 42, 50, ""},
            {"$3C", "+5", true, 60, 50, ""},
            {"-7", "100", true, 3, 100, ""},
            {"42 ", "80", true, 20, 70, "'42 ' is not a valid integer value."},
            {"12345678901", "80", true, 20, 70, "'12345678901' is not a valid integer value."},
            {"7", "abc", true, 7, 70, "'abc' is not a valid integer value."},
            {"", "80", false, 20, 70, "'' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.interval << "', '" << c.scale << "'");
        StartDialog();
        machine.SetRegistryDword(kKey, "delay", 20);
        machine.SetRegistryDword(kKey, "scaling", 70);
        Type(100, c.interval, c.scale);
        if (c.byOk) {
            PressOk(200);
        } else {
            CloseBox(200);
        }
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(Stored("delay"), c.delay);
        EXPECT_EQ(Stored("scaling"), c.scaling);
        if (*c.message != '\0') {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(machine.recorder().messageBoxes[0].caption, "quorlix1");
        } else {
            EXPECT_TRUE(Messages().empty());
        }
    }
}

TEST_F(Dialog, AClickIntoABoxEmptiesIt) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", 20);
    machine.SetRegistryDword(kKey, "scaling", 70);
    std::string afterClick = "?";
    machine.At(100, [&] {
        const TRect r = machine.Window(Edit1())->rect;
        machine.PostClick(100, r.Left + 3, r.Top + 3);
    });
    machine.At(150, [&] { afterClick = Settings::Form3->Edit1->Text(); });
    CloseBox(200);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(afterClick, "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"'' is not a valid integer value."});
    EXPECT_EQ(Stored("delay"), 20);
}

TEST_F(Dialog, ShowsWhatIsStoredAndBringsItWithinBoundsOnClosing) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", static_cast<std::uint32_t>(-5));
    machine.SetRegistryDword(kKey, "scaling", 200);
    std::string shown1, shown2;
    machine.At(100, [&] {
        shown1 = Settings::Form3->Edit1->Text();
        shown2 = Settings::Form3->Edit2->Text();
    });
    PressOk(200);
    RunProgram();
    EXPECT_EQ(shown1, "-5");
    EXPECT_EQ(shown2, "200");
    EXPECT_EQ(Stored("delay"), 3);
    EXPECT_EQ(Stored("scaling"), 100);
}

TEST_F(Dialog, AMissingValueIsReportedAtTheLoadAndRepairedAtTheStore) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", 8);
    std::string shown1, shown2;
    machine.At(100, [&] {
        shown1 = Settings::Form3->Edit1->Text();
        shown2 = Settings::Form3->Edit2->Text();
    });
    CloseBox(200);
    RunProgram();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to get data for 'scaling'"});
    EXPECT_EQ(shown1, "8");
    EXPECT_EQ(shown2, "100");
    EXPECT_EQ(Stored("delay"), 8);
    EXPECT_EQ(Stored("scaling"), 100);
}

struct UnreadableCase {
    const char* what;
    const char* badName;                  // stored as the text "7": "Invalid data type"
    std::int32_t goodDelay, goodScaling;  // the other value, a valid REG_DWORD
    const char* typedInterval;            // nullptr: the box is left as it opened
    const char* typedScale;
    std::int32_t delay, scaling;  // what the key holds afterwards
};

// A value that cannot be read is reported and repaired from its box; the other value, when the
// load never got to read it, keeps what is stored unless the user typed into its box.
TEST_F(Dialog, AnUnreadableValueIsRepairedAndTheOtherIsNotLost) {
    const UnreadableCase cases[] = {
            {"delay mistyped, untouched", "delay", 0, 70, nullptr, nullptr, 10, 70},
            {"delay mistyped, scale typed", "delay", 0, 70, nullptr, "80", 10, 80},
            {"delay mistyped, scale typed too big", "delay", 0, 70, nullptr, "120", 10, 100},
            {"delay mistyped, scale typed too small", "delay", 0, 70, nullptr, "20", 10, 50},
            {"delay mistyped, both typed", "delay", 0, 70, "30", "90", 30, 90},
            {"scaling mistyped, untouched", "scaling", 20, 0, nullptr, nullptr, 20, 100},
            {"scaling mistyped, interval typed", "scaling", 20, 0, "70", nullptr, 60, 100},
            {"scaling mistyped, delay out of bounds", "scaling", 2, 0, nullptr, nullptr, 3, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartDialog();
        machine.SetRegistryDword(kKey, "delay", static_cast<std::uint32_t>(c.goodDelay));
        machine.SetRegistryDword(kKey, "scaling", static_cast<std::uint32_t>(c.goodScaling));
        machine.SetRegistryString(kKey, c.badName, "7");
        machine.At(100, [&] {
            if (c.typedInterval != nullptr)
                machine.SetEditText(Edit1(), c.typedInterval);
            if (c.typedScale != nullptr)
                machine.SetEditText(Edit2(), c.typedScale);
        });
        PressOk(200);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Invalid data type for '") +
                                                       c.badName + "'"});
        EXPECT_EQ(Stored("delay"), c.delay);
        EXPECT_EQ(Stored("scaling"), c.scaling);
    }
}

TEST_F(Dialog, RefusedWritesAreReportedAndNothingIsStored) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", 20);
    machine.SetRegistryDword(kKey, "scaling", 70);
    machine.SetRegistryKeyReadOnly(kKey, true);
    Type(100, "30", "90");
    PressOk(200);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to set data for 'delay'"});
    EXPECT_EQ(Stored("delay"), 20);
    EXPECT_EQ(Stored("scaling"), 70);
}

TEST_F(Dialog, AKeyThatCannotBeCreatedIsReportedAtTheLoad) {
    StartDialog();
    machine.SetRegistryCannotCreateKeys(true);
    CloseBox(200);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to set data for 'delay'",
                                                    "Failed to set data for 'delay'"}));
    EXPECT_FALSE(machine.RegistryKeyExists(kKey));
}

TEST_F(Dialog, LoadsOnlyOnceAndOpensWithTheFocusOnOk) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", 20);
    machine.SetRegistryDword(kKey, "scaling", 70);
    bool okFocused = false;
    machine.At(100,
               [&] { okFocused = machine.FocusWindow() == Settings::Form3->Button1->Handle(); });
    Type(150, "33", "66");
    machine.At(200, [&] { machine.DeactivateApplication(); });
    machine.At(300, [&] { machine.ActivateWindow(Settings::Form3->Handle()); });
    PressOk(400);
    RunProgram();
    EXPECT_TRUE(okFocused);
    EXPECT_EQ(Stored("delay"), 33);
    EXPECT_EQ(Stored("scaling"), 66);
}

TEST_F(Dialog, IsLaidOutAgainOnAMonitorOfAnotherResolution) {
    StartDialog();
    // The rectangles the system proposes as the window goes onto a 144 and back onto a
    // 96 pixels-per-inch monitor.
    const TRect at144 = Rect(100, 50, 100 + 431, 50 + 317);
    const TRect at96 = Rect(300, 200, 300 + 287, 200 + 211);
    struct Seen {
        TRect window, client, edit1, button;
        int labelFont = 0, editFont = 0, formFont = 0;
    };
    Seen big, back;
    const auto look = [this](Seen& seen) {
        Settings::TForm3* form = Settings::Form3;
        seen.window = machine.Window(form->Handle())->rect;
        seen.client = machine.Window(form->Handle())->clientRect;
        seen.edit1 = form->Edit1->BoundsRect();
        seen.button = machine.Window(form->Button1->Handle())->rect;
        seen.labelFont = form->Label2->Font.Height;
        seen.editFont = form->Edit1->Font.Height;
        seen.formFont = form->Font.Height;
    };
    const auto moveTo = [this](std::uint64_t at, int pixelsPerInch, const TRect& proposed) {
        machine.At(at, [this, at, pixelsPerInch, &proposed] {
            machine.PostWindowMessage(at, Settings::Form3->Handle(), sim::kWmDpiChanged,
                                      static_cast<WPARAM>(pixelsPerInch << 16 | pixelsPerInch),
                                      reinterpret_cast<LPARAM>(&proposed));
        });
    };
    moveTo(100, 144, at144);
    machine.At(150, [&] { look(big); });
    moveTo(200, 96, at96);
    machine.At(250, [&] { look(back); });
    Type(300, "33", "66");
    PressOk(400);  // where the button is now
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(big.window, at144);
    EXPECT_EQ(big.edit1, Rect(164, 12, 164 + 42, 12 + 42));  // 109, 8, 28, 28 times 1.5
    EXPECT_EQ(big.button.Left - big.client.Left, 156);
    EXPECT_EQ(big.button.Top - big.client.Top, 228);
    EXPECT_EQ(big.button.Right - big.button.Left, 113);  // 75 times 1.5, rounded
    EXPECT_EQ(big.labelFont, -36);
    EXPECT_EQ(big.editFont, -24);
    EXPECT_EQ(big.formFont, -17);  // -16.5, rounded away from zero

    EXPECT_EQ(back.window, at96);
    EXPECT_EQ(back.edit1, Rect(109, 8, 109 + 28, 8 + 28));
    EXPECT_EQ(back.button.Left - back.client.Left, 104);
    EXPECT_EQ(back.labelFont, -24);
    EXPECT_EQ(back.editFont, -16);
    EXPECT_EQ(Stored("delay"), 33);
    EXPECT_EQ(Stored("scaling"), 66);
}

TEST_F(Dialog, AWindowThatNeverLoadedStoresNothing) {
    StartDialog();
    machine.SetRegistryDword(kKey, "delay", 20);
    machine.SetRegistryDword(kKey, "scaling", 70);
    Application->CreateForm(Settings::Form3);  // made, never activated
    Application->DestroyForms();
    EXPECT_EQ(Stored("delay"), 20);
    EXPECT_EQ(Stored("scaling"), 70);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
