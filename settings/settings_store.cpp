// The settings store: the key "Software\quorlix1" under the current user
// with the REG_DWORD values "delay" (seconds, 3 to 60) and "scaling" (per
// cent, 50 to 100). The window loads them when it first becomes active (or
// creates the key with the defaults) and stores the edit boxes' numbers,
// brought within their bounds, when it is destroyed.
#include "platform/system.h"
#include "settings/form3.h"

namespace Settings {

std::unique_ptr<TRegistry> SettingsRegistry;

namespace {

const char* const SettingsKey = "Software\\quorlix1";

// Brings the box's number within its bounds, reading and converting its text anew at each step.
void BringWithin(TEdit* edit, int minimum, int maximum) {
    if (StrToInt(edit->Text()) < minimum)
        edit->SetText(IntToStr(minimum));
    if (StrToInt(edit->Text()) > maximum)
        edit->SetText(IntToStr(maximum));
}

}  // namespace

void TForm3::FormActivate(TObject* /*Sender*/) {
    SettingsRegistry = std::make_unique<TRegistry>();
    if (SettingsRegistry->OpenKey(SettingsKey, false)) {
        Edit1->SetText(IntToStr(SettingsRegistry->ReadInteger("delay")));
        Edit2->SetText(IntToStr(SettingsRegistry->ReadInteger("scaling")));
    } else {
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
    BringWithin(Edit1, 3, 60);
    SettingsRegistry->WriteInteger("delay", StrToInt(Edit1->Text()));
    BringWithin(Edit2, 50, 100);
    SettingsRegistry->WriteInteger("scaling", StrToInt(Edit2->Text()));
    SettingsRegistry.reset();
    Application->Terminate();
}

void ResetState() {
    SettingsRegistry.reset();
    Form3 = nullptr;
}

}  // namespace Settings
