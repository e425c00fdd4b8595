// The slideshow's state: variables of the unit, not fields of the form. They
// are zero when the program starts and live for the whole process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/extended.h"
#include "platform/graphics.h"
#include "platform/registry.h"
#include "platform/types.h"

namespace saver {

class TCoverForm;

constexpr int BlockCount = 49152;  // 256 columns by 192 rows of 4 by 4 pixel blocks

// Set up at activation.
extern std::int32_t PictureNumber;  // the next picture is "a" + PictureNumber
extern std::int32_t Delay;          // seconds between two steps
extern std::int32_t Scaling;        // per cent of the screen
extern std::int32_t RayStep;        // the fan's stride in pixels
extern std::int32_t CellSize;       // the grid's cell side in pixels
extern Extended ScaledSize;         // the last intermediate of the layout
extern std::unique_ptr<TRegistry> SaverRegistry;
extern HDC DesktopDC;
extern std::unique_ptr<TCanvas> DesktopCanvas;

// The cycle.
extern std::int32_t Phase;
extern TRect CaptureRect;

// The wipes.
extern std::int32_t Progress;
extern std::int32_t GridColumn;
extern std::int32_t GridRow;
extern std::int32_t SweepX;
extern std::int32_t SweepY;
extern std::int32_t SweepPass;

// The dissolve.
extern std::array<std::int32_t, BlockCount> BlockOrder;
extern std::unique_ptr<TBitmap> OldBitmap;
extern std::unique_ptr<TBitmap> NewBitmap;
extern std::unique_ptr<TPicture> NextPicture;

// The ending.
extern bool MouseSeen;
extern std::int32_t MouseStartX;

// The covers over the monitors beside the primary one, owned by the application (covers.cpp).
extern std::vector<TCoverForm*> Covers;

// Set-up runs once per show; the cycle runs only once set-up has made
// everything it uses (a failed settings read stops set-up half-way).
extern bool SetUpStarted;
extern bool ShowPrepared;
extern bool CursorHidden;

/// Brings every variable of the unit back to its state at program start.
void ResetState();

}  // namespace saver
