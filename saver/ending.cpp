// Ending the show: a click, a key or a sideways movement of the mouse asks
// the application to end; the system's command to start the screen saver is
// swallowed; a close request gives back what set-up took. A display change
// lays the covers out again.
#include <cstdlib>

#include "platform/forms.h"
#include "platform/winapi.h"
#include "saver/covers.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

void TForm1::FormClick(TObject* /*Sender*/) {
    Application->Terminate();
}

void TForm1::Image1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int /*Y*/) {
    if (!MouseSeen) {
        MouseStartX = X;
        MouseSeen = true;
    }
    if (std::llabs(std::int64_t{X} - MouseStartX) > 5)
        Application->Terminate();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, WORD& /*Key*/, TShiftState /*Shift*/) {
    Application->Terminate();
}

void TForm1::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_SYSCOMMAND) {
        HandleSysCommand(Message);
    } else {
        TForm::Dispatch(Message);
        if (Message.Msg == WM_DISPLAYCHANGE && SetUpStarted)
            LayOutCovers();
    }
}

void TForm1::HandleSysCommand(TMessage& Message) {
    if (Message.WParam == SC_SCREENSAVE) {  // the whole value: 0xF141 is not this command
        Message.Result = 1;
        return;
    }
    TForm::Dispatch(Message);
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    ShowPrepared = false;  // no timer event may reach the freed objects
    if (DesktopDC != nullptr)
        ReleaseDC(GetDesktopWindow(), DesktopDC);
    DesktopDC = nullptr;
    NextPicture.reset();
    OldBitmap.reset();
    NewBitmap.reset();
    if (CursorHidden)
        ShowCursor(TRUE);
    CursorHidden = false;
}

}  // namespace saver
