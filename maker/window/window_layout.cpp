#include "maker/window/window_layout.h"

#include <cstdint>
#include <cstdlib>

namespace maker {

namespace {

struct DesignedControl {
    Control Which;
    int Left, Top, Width, Height;
};

// Left: the list and its buttons; right: the preview, the choices and making the saver;
// across the bottom: the progress bar and the status line.
constexpr int kClientWidth = 860;
constexpr int kClientHeight = 560;
constexpr DesignedControl kDesign[] = {
        {Control::List, 12, 12, 400, 378},         {Control::AddPhotos, 12, 398, 100, 25},
        {Control::Remove, 118, 398, 75, 25},       {Control::Up, 199, 398, 60, 25},
        {Control::Down, 265, 398, 60, 25},         {Control::ListMessage, 12, 430, 400, 44},
        {Control::Preview, 424, 12, 424, 318},     {Control::PreviewCaption, 424, 334, 424, 18},
        {Control::Fit, 424, 358, 60, 20},          {Control::Fill, 490, 358, 60, 20},
        {Control::NameLabel, 424, 390, 50, 18},    {Control::Name, 480, 386, 220, 24},
        {Control::NameMessage, 480, 412, 368, 18}, {Control::InstallerNote, 424, 434, 424, 36},
        {Control::MakeSaver, 424, 478, 110, 25},   {Control::Cancel, 540, 478, 75, 25},
        {Control::Progress, 12, 512, 836, 16},     {Control::Status, 12, 534, 836, 18},
};
constexpr int kThumbnailWidth = 48;
constexpr int kThumbnailHeight = 36;
constexpr int kFontHeight = -12;  // 9 points at 96 dpi

int Scale(int value, int dpi) {
    const std::int64_t twice = 2 * std::int64_t{value} * dpi;
    const std::int64_t rounded = (std::llabs(twice) + 96) / 192;
    return static_cast<int>(value < 0 ? -rounded : rounded);
}

}  // namespace

WindowLayout LayOutWindow(int dpi) {
    if (dpi <= 0)
        dpi = 96;
    WindowLayout layout;
    layout.ClientWidth = Scale(kClientWidth, dpi);
    layout.ClientHeight = Scale(kClientHeight, dpi);
    for (const DesignedControl& control : kDesign) {
        const int left = Scale(control.Left, dpi);
        const int top = Scale(control.Top, dpi);
        layout.Controls.push_back({control.Which, Rect(left, top, left + Scale(control.Width, dpi),
                                                       top + Scale(control.Height, dpi))});
    }
    layout.ThumbnailWidth = Scale(kThumbnailWidth, dpi);
    layout.ThumbnailHeight = Scale(kThumbnailHeight, dpi);
    layout.FontHeight = Scale(kFontHeight, dpi);
    return layout;
}

TRect BoundsOf(const WindowLayout& layout, Control which) {
    for (const PlacedControl& control : layout.Controls) {
        if (control.Which == which)
            return control.Bounds;
    }
    return TRect{};
}

}  // namespace maker
