// What the installer window says, and its OK button.
#include "installer/form2.h"

namespace Installpas {

void TForm2::FormPaint(TObject* /*Sender*/) {
    if (InstallFailure.empty()) {
        Canvas()->TextOut(60, 30, SuccessText);
        return;
    }
    Canvas()->TextOut(16, 12, "Saver could not be installed:");
    Canvas()->TextOut(16, 30, InstallFailure);
}

void TForm2::Button1Click(TObject* /*Sender*/) {
    Application->Terminate();
}

}  // namespace Installpas
