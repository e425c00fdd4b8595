// The slideshow window as designed: a borderless, maximised, black-to-be
// window with the picture, a second picture control that lies above it and
// the step timer.
#include "saver/form1.h"

namespace saver {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Caption = "Form1";
    BorderStyle = TBorderStyle::bsNone;
    WindowState = TWindowState::wsMaximized;
    Visible = true;
    SetLeft(0);
    SetTop(0);
    SetClientWidth(318);
    SetClientHeight(104);
    SetColor(clGray);

    Image1 = Add<TImage>();
    Image1->SetBounds(32, 16, 65, 65);
    Image1->Stretch = true;
    Image1->OnClick = [this](TObject* Sender) { FormClick(Sender); };
    Image1->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        Image1MouseMove(Sender, Shift, X, Y);
    };

    Image2 = Add<TImage>();
    Image2->SetBounds(123, 15, 62, 66);

    Timer1 = Add<TTimer>();
    Timer1->SetInterval(10000);
    Timer1->SetEnabled(true);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnClick = [this](TObject* Sender) { FormClick(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        Image1MouseMove(Sender, Shift, X, Y);
    };
}

}  // namespace saver
