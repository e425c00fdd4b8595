// The slideshow's cycle: every timer event runs the next of the four
// transitions and brings in the next picture.
#include "platform/forms.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

namespace {

/// The system timer at 1 ms for as long as it lives, so that a transition's short pauses hold
/// their length; between transitions the system keeps its own, cheaper resolution.
class FinePauses {
public:
    FinePauses() : raised_(timeBeginPeriod(1) == 0) {}
    ~FinePauses() {
        if (raised_)
            timeEndPeriod(1);
    }
    FinePauses(const FinePauses&) = delete;
    FinePauses& operator=(const FinePauses&) = delete;

private:
    bool raised_;
};

// The picture that PictureNumber names: "a" for 1, ..., "s" for 19.
String PictureName(std::int32_t number) {
    return String(1, static_cast<char>(96 + number));
}

}  // namespace

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (!ShowPrepared)
        return;  // set-up stopped early: nothing to show or draw with

    Phase = Phase + 1;
    if (Phase < 4) {
        Progress = 0;
        GridColumn = 0;
        GridRow = 0;
        // The capture copy: these rectangles exactly, even when inverted or empty.
        CaptureRect = Rect(Image1->Left(), Image1->Height(), 800, 600);
        Canvas()->CopyRect(CaptureRect, DesktopCanvas.get(), CaptureRect);
    }

    if (Phase >= 1 && Phase <= 4) {
        const FinePauses pauses;
        switch (Phase) {
            case 1:
                FanWipe();
                break;
            case 2:
                GridWipe();
                break;
            case 3:
                SweepWipe();
                break;
            default:
                Dissolve();
                break;
        }
    }  // any other phase comes only after an error inside a dissolve, and runs nothing

    if (Phase < 4) {
        PictureNumber = PictureNumber + 1;
        LoadJpegResource(PictureName(PictureNumber), Image1->Picture());
        LayOutPicture();
    }
    if (PictureNumber == 19)
        PictureNumber = 0;
    // A dissolve comes next and decodes its incoming picture itself: decoding it now, while the
    // show waits for its timer, lets the dissolve start at once.
    if (Phase == 3)
        DecodePictureAhead(PictureName(PictureNumber + 1));
    if (Phase == 4)
        Phase = 0;
}

}  // namespace saver
