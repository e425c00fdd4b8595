// The preview. The host's handle comes from the second parameter (a text
// that is no number is an error outside every handler: "Application Error",
// exit code 1). The picture is drawn unscaled into the host's top-left
// corner, black beyond it, until the host is hidden or destroyed. Between
// draws the thread sleeps in short looks at the preview area: a host that
// hides or destroys the area (and may start the show next) finds the
// single-instance marker gone within a look, while the preview costs next to
// no processor time. A look asks only for the area's own visible flag (one
// question to the system); the full test, the area and every parent shown,
// comes before each draw, and the thread's messages are handled then. A
// handle that names no window ends the preview at once.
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

/// The area itself is shown: its own flag, whatever its parents (false once it is destroyed).
bool AreaShown() {
    return (GetWindowLongA(PreviewWindow, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

void RunPreview() {
    PreviewWindow = HandleFromInteger(StrToInt(ParamStr(2)));

    while (!IsWindowVisible(PreviewWindow)) {
        if (!IsWindow(PreviewWindow))
            Halt();
        Application->ProcessMessages();
        Sleep(PreviewLook);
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

    unsigned sinceDrawn = PreviewPause;  // the first pass draws
    for (;;) {
        if (sinceDrawn >= PreviewPause) {
            if (!IsWindowVisible(PreviewWindow))
                break;
            PreviewCanvas->CopyRect(PreviewRect, PreviewBitmap->Canvas(), PreviewRect);
            Application->ProcessMessages();
            sinceDrawn = 0;
        } else if (!AreaShown()) {
            break;
        }
        Sleep(PreviewLook);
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
