// TForm1: the slideshow's full-screen window.
#pragma once

#include "platform/forms.h"

namespace saver {

class TForm1 : public TForm {
public:
    TForm1();  // the form's description: form1_description.cpp

    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;  // lies above Image1 and has no handlers
    TTimer* Timer1 = nullptr;

    // Set-up (setup.cpp).
    void FormActivate(TObject* Sender);
    // The cycle (cycle.cpp).
    void Timer1Timer(TObject* Sender);
    // Ending the show (ending.cpp).
    void FormClick(TObject* Sender);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void HandleSysCommand(TMessage& Message);
    void Dispatch(TMessage& Message) override;

    /// Puts the JPEG picture resource Name (any case) into Picture. Uses nothing of the
    /// form, so it may run where no TForm1 exists (picture_loader.cpp).
    static void LoadJpegResource(const String& Name, TPicture* Picture);
    /// Decodes the picture resource Name now, so that its next load takes the pixels without
    /// decoding; a hint that reports nothing (picture_loader.cpp).
    static void DecodePictureAhead(const String& Name);

    // The wipes (wipes.cpp) and the dissolve (dissolve.cpp).
    void FanWipe();
    void GridWipe();
    void SweepWipe();
    void Dissolve();
    void BuildBlockOrder();
};

extern TForm1* Form1;

/// Sizes and places Image1 from its picture, Scaling and the screen (layout.cpp).
void LayOutPicture();
/// The fan's stride for a screen width: Round(width * 0.25).
std::int32_t RayStepFor(int screenWidth);
/// The grid's cell side for a screen width: Round(width * c12).
std::int32_t CellSizeFor(int screenWidth);
/// Fills BlockOrder in row order: entry row * 256 + column holds column * 1000 + row.
void FillBlockOrderByRows();
/// Shuffles BlockOrder with the run time's generator (dissolve.cpp).
void ShuffleBlockOrder();
/// The screen-update period of the dissolve after n blocks.
int RefreshPeriod(int n);

}  // namespace saver
