// The preview: the small picture "cpl" drawn into the host window that the
// system's display settings pass on the command line.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "platform/types.h"

extern HWND PreviewWindow;
extern TRect PreviewRect;
extern HDC PreviewDC;
extern std::unique_ptr<TCanvas> PreviewCanvas;
extern std::unique_ptr<TPicture> PreviewPicture;
extern std::unique_ptr<TBitmap> PreviewBitmap;

/// Time between two draws, in milliseconds.
constexpr unsigned PreviewPause = 50;
/// Time between two looks at whether the host is shown, in milliseconds.
constexpr unsigned PreviewLook = 10;

/// Draws the preview until the host window is hidden or gone, then ends the process.
[[noreturn]] void RunPreview();

/// Brings the preview's variables back to their state at program start.
void ResetPreviewState();
