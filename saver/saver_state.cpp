// Definitions of the slideshow's unit variables.
#include "saver/saver_state.h"

#include "saver/form1.h"

namespace saver {

// Stores the values that must outlive a single event handler: set-up fills the settings, strides
// and drawing objects, layout updates the scaled size, and the wipes advance their counters in
// place. Resetting them also clears the set-up flags, so the next activation prepares the show
// again.
std::int32_t PictureNumber = 0;
std::int32_t Delay = 0;
std::int32_t Scaling = 0;
std::int32_t RayStep = 0;
std::int32_t CellSize = 0;
Extended ScaledSize;
std::unique_ptr<TRegistry> SaverRegistry;
HDC DesktopDC = nullptr;
std::unique_ptr<TCanvas> DesktopCanvas;

std::int32_t Phase = 0;
TRect CaptureRect;

std::int32_t Progress = 0;
std::int32_t GridColumn = 0;
std::int32_t GridRow = 0;
std::int32_t SweepX = 0;
std::int32_t SweepY = 0;
std::int32_t SweepPass = 0;

std::array<std::int32_t, BlockCount> BlockOrder{};
std::unique_ptr<TBitmap> OldBitmap;
std::unique_ptr<TBitmap> NewBitmap;
std::unique_ptr<TPicture> NextPicture;

bool MouseSeen = false;
std::int32_t MouseStartX = 0;

std::vector<TCoverForm*> Covers;

bool SetUpStarted = false;
bool ShowPrepared = false;
bool CursorHidden = false;

void ResetState() {
    PictureNumber = Delay = Scaling = RayStep = CellSize = 0;
    ScaledSize = Extended();
    SaverRegistry.reset();
    DesktopDC = nullptr;
    DesktopCanvas.reset();
    Phase = 0;
    CaptureRect = TRect{};
    Progress = GridColumn = GridRow = SweepX = SweepY = SweepPass = 0;
    BlockOrder.fill(0);
    OldBitmap.reset();
    NewBitmap.reset();
    NextPicture.reset();
    MouseSeen = false;
    MouseStartX = 0;
    // Only the pointers go here: the application owns the cover forms, so nothing is deleted.
    Covers.clear();
    SetUpStarted = ShowPrepared = CursorHidden = false;
    // Forgets the pointer without destroying the window.
    Form1 = nullptr;
}

}  // namespace saver
