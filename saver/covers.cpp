// The covers over the monitors beside the primary one. Set-up lays them out,
// Form1 lays them out again when the display changes; the application frees
// them (before Form1, since they are made after it) when the process ends.
// They are painted only when the system asks, never by a transition.
#include "saver/covers.h"

#include <algorithm>

#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

TCoverForm::TCoverForm() {
    BorderStyle = TBorderStyle::bsNone;
    FormStyle = TFormStyle::fsStayOnTop;
    Activates = false;
    Visible = false;  // shown once placed
    SetColor(clBlack);
    OnClick = [](TObject* Sender) { Form1->FormClick(Sender); };
    OnKeyDown = [](TObject* Sender, WORD& Key, TShiftState Shift) {
        Form1->FormKeyDown(Sender, Key, Shift);
    };
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        Form1->Image1MouseMove(Sender, Shift, Left() + X, Top() + Y);
    };
}

namespace {

bool IsEmptyRect(const TRect& r) {
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

}  // namespace

std::vector<TRect> CoverRects(const std::vector<TMonitor>& Monitors) {
    const auto primary = std::find_if(Monitors.begin(), Monitors.end(),
                                      [](const TMonitor& monitor) { return monitor.Primary; });
    const TRect shown = primary != Monitors.end() ? primary->BoundsRect : TRect{};
    std::vector<TRect> rects;
    // Cloned monitors (one picture on several screens, all at one place) give one rectangle
    // more than once; it gets one cover.
    const auto add = [&rects](const TRect& r) {
        if (!IsEmptyRect(r) && std::find(rects.begin(), rects.end(), r) == rects.end())
            rects.push_back(r);
    };
    for (const TMonitor& monitor : Monitors) {
        if (monitor.Primary)
            continue;
        const TRect& m = monitor.BoundsRect;
        const bool overlaps = std::max(m.Left, shown.Left) < std::min(m.Right, shown.Right) &&
                              std::max(m.Top, shown.Top) < std::min(m.Bottom, shown.Bottom);
        if (!overlaps) {
            add(m);
            continue;
        }
        // Bands above and below the primary across the monitor, then left and right of it.
        const int top = std::max(m.Top, shown.Top);
        const int bottom = std::min(m.Bottom, shown.Bottom);
        for (const TRect& band :
             {Rect(m.Left, m.Top, m.Right, top), Rect(m.Left, bottom, m.Right, m.Bottom),
              Rect(m.Left, top, std::min(m.Right, shown.Left), bottom),
              Rect(std::max(m.Left, shown.Right), top, m.Right, bottom)}) {
            add(band);
        }
    }
    return rects;
}

void LayOutCovers() {
    std::vector<TRect> wanted;
    // A desktop no larger than the primary monitor has nothing beside it (the usual case, and
    // the one that asks the system least).
    if (Screen->DesktopRect() != Rect(0, 0, Screen->Width(), Screen->Height()))
        wanted = CoverRects(Screen->Monitors());
    // A cover already in place stays; every other place gets a new cover, made where it
    // belongs, before the covers no longer wanted go. A cover is never moved: a window moved
    // onto a monitor of another resolution would be resized for it by the system.
    std::vector<TCoverForm*> old = std::move(Covers);
    Covers.clear();
    for (const TRect& r : wanted) {
        const auto same = std::find_if(old.begin(), old.end(), [&](const TCoverForm* cover) {
            return cover != nullptr && cover->Left() == r.Left && cover->Top() == r.Top &&
                   cover->Width() == r.Right - r.Left && cover->Height() == r.Bottom - r.Top;
        });
        if (same != old.end()) {
            Covers.push_back(*same);
            *same = nullptr;
            continue;
        }
        TCoverForm* cover = nullptr;
        Application->CreateForm(cover);
        cover->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        cover->Show();
        Covers.push_back(cover);
    }
    for (TCoverForm*& cover : old) {
        if (cover != nullptr)
            Application->FreeForm(cover);
    }
}

}  // namespace saver
