// TForm3: the settings window. It loads the two settings when it first
// becomes active and stores them, within their bounds, when it is destroyed.
#pragma once

#include <memory>

#include "platform/forms.h"
#include "platform/registry.h"

namespace Settings {

class TForm3 : public TForm {
public:
    TForm3();  // the form's description: form3_description.cpp

    TButton* Button1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit2 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;

    void Button1Click(TObject* Sender);
    void FormActivate(TObject* Sender);  // settings_store.cpp: the load
    void FormDestroy(TObject* Sender);   // settings_store.cpp: the store
    void Edit2Click(TObject* Sender);
    void Edit1Click(TObject* Sender);
};

extern TForm3* Form3;

/// The registry object of the load, kept open for the store.
extern std::unique_ptr<TRegistry> SettingsRegistry;

/// Brings the unit's variables back to their state at program start.
void ResetState();

}  // namespace Settings
