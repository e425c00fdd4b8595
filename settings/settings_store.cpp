// The settings store: the key "Software\quorlix1" under the current user
// with the REG_DWORD values "delay" (seconds, 3 to 60) and "scaling" (per
// cent, 50 to 100). The window loads them when it first becomes active (or
// creates the key with the defaults) and stores the edit boxes' numbers,
// brought within their bounds, when it is destroyed. The load ends at the
// first read that fails; a value whose read it never reached keeps what is
// stored unless the user changed its box.
#include "platform/system.h"
#include "settings/form3.h"

namespace Settings {

std::unique_ptr<TRegistry> SettingsRegistry;

namespace {

const char* const SettingsKey = "Software\\quorlix1";

// What the load did for each box: the text the box opened with, and whether the load got as far
// as reading (or writing) its value.
struct BoxLoad {
    String openedWith;
    bool reached = false;
};
BoxLoad DelayLoad, ScalingLoad;

// Brings the box's number within its bounds, reading and converting its text anew at each step.
void BringWithin(TEdit* edit, int minimum, int maximum) {
    if (StrToInt(edit->Text()) < minimum)
        edit->SetText(IntToStr(minimum));
    if (StrToInt(edit->Text()) > maximum)
        edit->SetText(IntToStr(maximum));
}

// A failed read of "delay" ends the load before "scaling" is read: its box still shows the
// window's initial text, and writing that would replace a good stored value. The store writes a
// value whose read the load reached (repairing a missing or mistyped one), or what the user typed.
bool ShouldStore(const BoxLoad& load, const TEdit* edit) {
    return load.reached || edit->Text() != load.openedWith;
}

// Brings the box's number within its bounds and writes it as the value name.
void Store(TEdit* edit, int minimum, int maximum, const char* name) {
    BringWithin(edit, minimum, maximum);
    SettingsRegistry->WriteInteger(name, StrToInt(edit->Text()));
}

}  // namespace

void TForm3::FormActivate(TObject* /*Sender*/) {
    DelayLoad = {Edit1->Text(), false};
    ScalingLoad = {Edit2->Text(), false};
    SettingsRegistry = std::make_unique<TRegistry>();
    if (SettingsRegistry->OpenKey(SettingsKey, false)) {
        DelayLoad.reached = true;
        Edit1->SetText(IntToStr(SettingsRegistry->ReadInteger("delay")));
        ScalingLoad.reached = true;
        Edit2->SetText(IntToStr(SettingsRegistry->ReadInteger("scaling")));
    } else {
        DelayLoad.reached = true;
        ScalingLoad.reached = true;
        SettingsRegistry->OpenKey(SettingsKey, true);
        SettingsRegistry->WriteInteger("delay", 10);
        SettingsRegistry->WriteInteger("scaling", 100);
    }
}

void TForm3::FormDestroy(TObject* /*Sender*/) {
    // A window that never became active loaded nothing: storing its initial texts would
    // overwrite the user's settings with the defaults.
    if (!SettingsRegistry)
        return;
    if (ShouldStore(DelayLoad, Edit1))
        Store(Edit1, 3, 60, "delay");
    if (ShouldStore(ScalingLoad, Edit2))
        Store(Edit2, 50, 100, "scaling");
    SettingsRegistry.reset();
    Application->Terminate();
}

void ResetState() {
    SettingsRegistry.reset();
    DelayLoad = {};
    ScalingLoad = {};
    Form3 = nullptr;
}

}  // namespace Settings
