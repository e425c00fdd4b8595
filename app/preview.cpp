// The preview. The host's handle comes from the second parameter (a text
// that is no number is an error outside every handler: "Application Error",
// exit code 1). The picture is drawn unscaled into the host's top-left
// corner, black beyond it, until the host is hidden or destroyed. The thread
// waits on its message queue between looks at the host and looks far more
// often than it draws: a host that hides the preview area (and may start the
// show next) finds the single-instance marker gone within a look, while the
// preview costs next to no processor time. A handle that names no window
// ends the preview at once.
#include "app/preview.h"

#include <algorithm>

#include "platform/forms.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"

HWND PreviewWindow = nullptr;
TRect PreviewRect;
HDC PreviewDC = nullptr;
std::unique_ptr<TCanvas> PreviewCanvas;
std::unique_ptr<TPicture> PreviewPicture;
std::unique_ptr<TBitmap> PreviewBitmap;

namespace {

// Window handles are 32-bit values, sign-extended where pointers are wider.
HWND HandleFromInteger(int value) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
}

/// Waits one look for the thread's messages, and handles them if any came.
void WaitOneLook() {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, PreviewLook, QS_ALLINPUT) != WAIT_TIMEOUT) {
        Application->ProcessMessages();
    }
}

}  // namespace

void RunPreview() {
    PreviewWindow = HandleFromInteger(StrToInt(ParamStr(2)));

    while (!IsWindowVisible(PreviewWindow)) {
        if (!IsWindow(PreviewWindow))
            Halt();
        WaitOneLook();
    }

    RECT hostRect{};
    GetWindowRect(PreviewWindow, &hostRect);
    PreviewRect = Rect(0, 0, hostRect.right - hostRect.left, hostRect.bottom - hostRect.top);

    PreviewCanvas = std::make_unique<TCanvas>();
    PreviewDC = GetDC(PreviewWindow);
    PreviewCanvas->SetHandle(PreviewDC);
    PreviewBitmap = std::make_unique<TBitmap>();
    PreviewPicture = std::make_unique<TPicture>();
    saver::TForm1::LoadJpegResource("cpl", PreviewPicture.get());
    PreviewBitmap->Assign(PreviewPicture->Graphic());
    // A host larger than the picture shows black beyond it (up to the screen's size).
    PreviewBitmap->SetSize(
            std::max(PreviewBitmap->Width(), std::min(PreviewRect.Right, Screen->Width())),
            std::max(PreviewBitmap->Height(), std::min(PreviewRect.Bottom, Screen->Height())));

    unsigned sinceDrawn = PreviewPause;  // the first look draws
    while (IsWindowVisible(PreviewWindow)) {
        if (sinceDrawn >= PreviewPause) {
            PreviewCanvas->CopyRect(PreviewRect, PreviewBitmap->Canvas(), PreviewRect);
            sinceDrawn = 0;
        }
        WaitOneLook();
        sinceDrawn += PreviewLook;
    }

    PreviewBitmap.reset();
    PreviewPicture.reset();
    PreviewCanvas.reset();
    ReleaseDC(PreviewWindow, PreviewDC);
    Halt();
}

void ResetPreviewState() {
    PreviewWindow = nullptr;
    PreviewRect = TRect{};
    PreviewDC = nullptr;
    PreviewCanvas.reset();
    PreviewPicture.reset();
    PreviewBitmap.reset();
}
