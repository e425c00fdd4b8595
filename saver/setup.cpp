// The show's set-up, when the window becomes active: pointer, window, the
// covers beside the primary monitor, strides, settings, timer interval, first picture, desktop
// canvas and the dissolve's block order and objects.
#include "platform/forms.h"
#include "platform/winapi.h"
#include "saver/covers.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

namespace {

const char* const SettingsKey = "Software\\quorlix1";

// Delay * 1000 as a 32-bit product (it wraps like one); the timer takes it as an
// unsigned period, so a negative delay gives a period the timer holds at its maximum.
std::uint32_t IntervalFor(std::int32_t delay) {
    return static_cast<std::uint32_t>(delay) * 1000u;
}

}  // namespace

void TForm1::FormActivate(TObject* /*Sender*/) {
    if (SetUpStarted)
        return;  // once per show: a second activation changes nothing
    SetUpStarted = true;

    MouseSeen = false;
    ShowCursor(FALSE);
    CursorHidden = true;
    SetColor(clBlack);
    SetWidth(Screen->Width());
    SetHeight(Screen->Height());
    LayOutCovers();
    PictureNumber = 1;
    RayStep = RayStepFor(Screen->Width());
    CellSize = CellSizeFor(Screen->Width());

    SaverRegistry = std::make_unique<TRegistry>();
    try {
        if (SaverRegistry->OpenKey(SettingsKey, false)) {
            Delay = SaverRegistry->ReadInteger("delay");
            Scaling = SaverRegistry->ReadInteger("scaling");
        } else {
            Delay = 10;
            Scaling = 100;
        }
    } catch (...) {
        Timer1->SetInterval(IntervalFor(Delay));  // the interval is set however the read ended
        throw;
    }
    Timer1->SetInterval(IntervalFor(Delay));

    LoadJpegResource("a", Image1->Picture());
    LayOutPicture();

    DesktopCanvas = std::make_unique<TCanvas>();
    DesktopDC = GetWindowDC(GetDesktopWindow());
    DesktopCanvas->SetHandle(DesktopDC);

    BuildBlockOrder();

    NewBitmap = std::make_unique<TBitmap>();
    OldBitmap = std::make_unique<TBitmap>();
    NextPicture = std::make_unique<TPicture>();
    ShowPrepared = true;
}

}  // namespace saver
