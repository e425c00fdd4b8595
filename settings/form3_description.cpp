// The settings window as designed: two rows (interval and scale), each with a
// big label, an edit box, a unit and a hint, and the OK button below.
#include "settings/form3.h"

namespace Settings {

// Builds the settings window and connects its events to their handlers. The two edit boxes carry
// the values: activation replaces their initial texts with the stored numbers, the user edits
// them, and destruction reads them back and stores them. The button itself only ends the
// application.
TForm3* Form3 = nullptr;

namespace {

const TFont BigLabelFont{"MS Sans Serif", -24, clBlack, ANSI_CHARSET, false};
const TFont EditFont{"MS Sans Serif", -16, clBlack, ANSI_CHARSET, false};

}  // namespace

TForm3::TForm3() {
    Caption = "Settings";
    SetWidth(287);
    SetHeight(211);
    Position = TPosition::poScreenCenter;
    BorderStyle = TBorderStyle::bsSizeable;
    SetColor(clWhite);
    // Must be set before the small labels and the button are made, since they copy it as it stands
    // at that moment.
    Font = TFont{"MS Sans Serif", -11, clWindowText, DEFAULT_CHARSET, false};

    const auto addLabel = [this](int left, int top, int width, int height, const char* caption,
                                 const TFont& font) {
        TLabel* label = Add<TLabel>();
        label->SetBounds(left, top, width, height);
        label->Caption = caption;
        label->Font = font;
        label->Color = clWhite;
        return label;
    };
    Label2 = addLabel(16, 8, 83, 29, "Interval:", BigLabelFont);
    Label1 = addLabel(158, 48, 111, 13, "(min 3 max 60 seconds)", Font);
    Label3 = addLabel(16, 80, 67, 29, "Scale:", BigLabelFont);
    Label4 = addLabel(158, 120, 96, 13, "(min 50% max 100%)", Font);
    Label5 = addLabel(158, 8, 95, 29, "Seconds", BigLabelFont);
    Label6 = addLabel(158, 80, 22, 29, "%", BigLabelFont);

    Button1 = Add<TButton>();
    Button1->SetBounds(104, 152, 75, 25);
    Button1->Caption = "OK";
    Button1->Font = Font;
    Button1->TabOrder = 0;
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

    Edit1 = Add<TEdit>();
    Edit1->SetBounds(109, 8, 28, 28);
    // When the settings key does not exist yet, activation writes 10 and 100 to the registry
    // without touching the boxes, so this text and the 100 below are what the user sees; keep them
    // equal to those defaults.
    Edit1->SetText("10");
    Edit1->Font = EditFont;
    Edit1->TabOrder = 1;
    Edit1->OnClick = [this](TObject* Sender) { Edit1Click(Sender); };

    Edit2 = Add<TEdit>();
    Edit2->SetBounds(109, 80, 36, 28);
    Edit2->SetText("100");
    Edit2->Font = EditFont;
    Edit2->TabOrder = 2;
    Edit2->OnClick = [this](TObject* Sender) { Edit2Click(Sender); };

    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TForm3::Button1Click(TObject* /*Sender*/) {
    // Stores nothing itself: the numbers are written when FormDestroy runs.
    Application->Terminate();
}

void TForm3::Edit1Click(TObject* /*Sender*/) {
    // Each click empties the box, also one made while a number is being typed, and the old text is
    // not kept.
    Edit1->SetText("");
}

void TForm3::Edit2Click(TObject* /*Sender*/) {
    Edit2->SetText("");
}

}  // namespace Settings
