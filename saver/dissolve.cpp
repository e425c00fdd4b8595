// The dissolve: the next picture is copied over the old one in 4 by 4 pixel
// blocks, in a random order fixed at set-up, with 18 screen updates.
#include <utility>

#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

namespace {

constexpr int BlockColumns = 256;
constexpr int BlockRows = 192;

}  // namespace

void TForm1::BuildBlockOrder() {
    FillBlockOrderByRows();
    ShuffleBlockOrder();
}

void FillBlockOrderByRows() {
    int k = 0;
    for (int row = 0; row < BlockRows; ++row) {
        for (int column = 0; column < BlockColumns; ++column) {
            BlockOrder[static_cast<std::size_t>(k)] = column * 1000 + row;
            ++k;
        }
    }
}

void ShuffleBlockOrder() {
    Randomize();
    for (int i = 0; i < BlockCount; ++i) {
        const int j = Random(BlockCount);
        std::swap(BlockOrder[static_cast<std::size_t>(i)], BlockOrder[static_cast<std::size_t>(j)]);
    }
}

// Frequent updates at the start, far apart in the middle, close again at the end.
int RefreshPeriod(int n) {
    if (n <= 500)
        return 150;
    if (n <= 5000)
        return 1500;
    if (n <= 10000)
        return 2500;
    if (n <= 45000)
        return 6000;
    if (n <= 48000)
        return 1800;
    if (n <= 48900)
        return 600;
    return 150;
}

void TForm1::Dissolve() {
    OldBitmap->Assign(Image1->Picture()->Graphic());
    Image1->Picture()->Assign(OldBitmap.get());
    PictureNumber = PictureNumber + 1;
    LoadJpegResource(String(1, static_cast<char>(96 + PictureNumber)), NextPicture.get());
    NewBitmap->Assign(NextPicture->Graphic());
    Timer1->SetEnabled(false);

    for (int i = 0; i < BlockCount; ++i) {
        const int code = BlockOrder[static_cast<std::size_t>(i)];
        const int x = (code / 1000) * 4;
        const int y = (code % 1000) * 4;
        BitBlt(OldBitmap->Canvas()->Handle(), x, y, 4, 4, NewBitmap->Canvas()->Handle(), x, y,
               SRCCOPY);
        const int n = i + 1;
        const int p = RefreshPeriod(n);
        if (n % p == 0 || n == BlockCount) {
            Image1->Picture()->Assign(OldBitmap.get());
            Sleep(20);
            Image1->Repaint();
        }
    }

    Timer1->SetEnabled(true);
}

}  // namespace saver
