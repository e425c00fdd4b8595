// TForm2: the installer's window. Installing happens while the form is made;
// the window then confirms, or says why the saver could not be installed.
#pragma once

#include "platform/forms.h"

namespace Installpas {

class TForm2 : public TForm {
public:
    TForm2();  // the form's description: form2_description.cpp

    TButton* Button1 = nullptr;

    void FormCreate(TObject* Sender);    // installation.cpp
    void Button1Click(TObject* Sender);  // confirmation.cpp
    void FormPaint(TObject* Sender);     // confirmation.cpp
};

extern TForm2* Form2;

/// The Windows directory's path, zero-terminated, as the installer last read it.
extern char WindowsDirectory[261];
/// Why the last installation failed; empty when it succeeded.
extern String InstallFailure;

/// The text the window shows for a successful installation.
extern const char* const SuccessText;

/// Makes the window taller, and moves its button down, by the button's height: room for the
/// lines that say why the installation failed.
void MakeRoomForFailure(TForm2& form);

/// Brings the unit's variables back to their state at program start.
void ResetState();

}  // namespace Installpas
