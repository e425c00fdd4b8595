// What the installer window says, and its OK button. A failure is told in
// words that may run longer than the window is wide: they are broken into
// lines at spaces, and a failed installation's window is made taller, by the
// button's height, to hold them.
#include <vector>

#include "installer/form2.h"

namespace Installpas {

namespace {

constexpr int kTextLeft = 16;
constexpr int kHeadingTop = 12;
constexpr int kFailureTop = 30;

/// The text's words on lines no wider than width on the canvas (a word wider than that has a
/// line of its own).
std::vector<String> BrokenIntoLines(TCanvas& canvas, const String& text, int width) {
    std::vector<String> lines;
    String line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == String::npos)
            end = text.size();
        const String word = text.substr(start, end - start);
        const String longer = line.empty() ? word : line + " " + word;
        if (line.empty() || canvas.TextWidth(longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

void MakeRoomForFailure(TForm2& form) {
    const int room = form.Button1->Height();
    form.SetClientHeight(form.ClientHeight() + room);
    form.Button1->SetTop(form.Button1->Top() + room);
}

void TForm2::FormPaint(TObject* /*Sender*/) {
    if (InstallFailure.empty()) {
        Canvas()->TextOut(60, 30, SuccessText);
        return;
    }
    TCanvas& canvas = *Canvas();
    canvas.TextOut(kTextLeft, kHeadingTop, "Saver could not be installed:");
    const int lineHeight = canvas.TextHeight(InstallFailure);
    int top = kFailureTop;
    for (const String& line :
         BrokenIntoLines(canvas, InstallFailure, ClientWidth() - 2 * kTextLeft)) {
        canvas.TextOut(kTextLeft, top, line);
        top += lineHeight;
    }
}

void TForm2::Button1Click(TObject* /*Sender*/) {
    Application->Terminate();
}

}  // namespace Installpas
