// The three wipes: black segments drawn one by one straight onto the form's
// canvas with the canvas's initial pen, paced by short sleeps. The screen's
// size is asked at every use.
#include "platform/forms.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

namespace {

const Extended Half = Extended::FromDouble(0.5);

int HalfOf(int value) {
    return ClampToInt32(Round(Extended(value) * Half));
}

// Centre of the grid cell with the given index along one axis.
int CellCentre(int index) {
    return ClampToInt32(Round(Extended(CellSize) * Half + Extended(index * CellSize)));
}

void DrawSegment(TCanvas* canvas, int fromX, int fromY, int toX, int toY) {
    canvas->MoveTo(fromX, fromY);
    canvas->LineTo(toX, toY);
}

// A ray from the screen's centre, computed anew for every ray.
void DrawRay(TCanvas* canvas, int toX, int toY) {
    DrawSegment(canvas, HalfOf(Screen->Width()), HalfOf(Screen->Height()), toX, toY);
}

}  // namespace

void TForm1::FanWipe() {
    TCanvas* canvas = Canvas();
    const int R = RayStep;
    do {
        const int P = Progress;
        DrawRay(canvas, P - 1, -1);
        DrawRay(canvas, P + R, -1);
        DrawRay(canvas, P + 2 * R, -1);
        DrawRay(canvas, P + 3 * R, -1);
        DrawRay(canvas, P, Screen->Height());
        DrawRay(canvas, P + R, Screen->Height());
        DrawRay(canvas, P + 2 * R, Screen->Height());
        DrawRay(canvas, P + 3 * R, Screen->Height());
        DrawRay(canvas, -1, P);
        DrawRay(canvas, -1, P + R);
        DrawRay(canvas, -1, P + 2 * R);
        DrawRay(canvas, Screen->Width(), P);
        DrawRay(canvas, Screen->Width(), P + R);
        DrawRay(canvas, Screen->Width(), P + 2 * R);
        Progress = Progress + 1;
        if (Progress % 5 == 0)
            Sleep(10);
    } while (Progress != RayStep + 1);
}

void TForm1::GridWipe() {
    TCanvas* canvas = Canvas();
    const int C = CellSize;
    do {
        // Pass A: row by row, the column running fastest; ends on the cell's top and bottom.
        do {
            const int c = GridColumn, r = GridRow, P = Progress;
            DrawSegment(canvas, CellCentre(c), CellCentre(r), c * C + P + 1, r * C + 1);
            DrawSegment(canvas, CellCentre(c), CellCentre(r), c * C + P + 1, r * C + C + 1);
            GridColumn = GridColumn + 1;
            if (GridColumn == 12) {
                GridColumn = 0;
                GridRow = GridRow + 1;
            }
        } while (GridRow != 9);
        GridRow = 0;
        // Pass B: column by column, the row running fastest; ends on the cell's sides.
        do {
            const int c = GridColumn, r = GridRow, P = Progress;
            DrawSegment(canvas, CellCentre(c), CellCentre(r), c * C + 1, r * C + P + 1);
            DrawSegment(canvas, CellCentre(c), CellCentre(r), c * C + C + 1, r * C + P + 1);
            GridRow = GridRow + 1;
            if (GridRow == 9) {
                GridRow = 0;
                GridColumn = GridColumn + 1;
            }
        } while (GridColumn != 12);
        GridColumn = 0;
        Progress = Progress + 1;
        if (Progress % 5 == 0)
            Sleep(30);
    } while (Progress != CellSize + 1);
}

void TForm1::SweepWipe() {
    TCanvas* canvas = Canvas();
    SweepX = 0;
    SweepY = 0;
    SweepPass = 0;
    do {
        do {
            DrawSegment(canvas, SweepX, SweepY, SweepX, Screen->Height());
            SweepX = SweepX + 10;
        } while (Screen->Width() >= SweepX);
        SweepX = 1;
        do {
            Sleep(7);
            SweepX = SweepX + 1;
        } while (SweepX != 10);
        SweepPass = SweepPass + 1;
        SweepX = SweepPass;
    } while (SweepPass != 11);
}

}  // namespace saver
