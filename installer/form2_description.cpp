// The installer window as designed: white, fixed size, centred, one OK button.
#include "installer/form2.h"

namespace Installpas {

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    Caption = "Install";
    SetClientWidth(316);
    SetClientHeight(89);
    Position = TPosition::poScreenCenter;
    BorderStyle = TBorderStyle::bsSingle;
    SetColor(clWhite);
    Font = TFont{"MS Sans Serif", -11, clWindowText, DEFAULT_CHARSET, false};

    Button1 = Add<TButton>();
    Button1->SetBounds(122, 56, 75, 25);
    Button1->Caption = "OK";
    Button1->TabOrder = 0;
    Button1->Font = Font;
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
}

}  // namespace Installpas
