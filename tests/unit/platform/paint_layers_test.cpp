// When a repaint may set each pixel once: the topmost control that draws in
// the area must cover all of it.
#include <gtest/gtest.h>

#include "platform/common/form_backend.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/sim/test_support.h"

namespace {

class LayeredForm : public TForm {
public:
    LayeredForm() {
        SetClientWidth(400);
        SetClientHeight(300);
        Picture = Add<TImage>();
        Picture->SetBounds(50, 50, 200, 100);
        Picture->Stretch = true;
        Empty = Add<TImage>();  // above the picture, with nothing to draw
        Empty->SetBounds(60, 60, 20, 20);
        Label = Add<TLabel>();
        Label->SetBounds(300, 10, 50, 20);
    }
    TImage* Picture;
    TImage* Empty;
    TLabel* Label;
};

class PaintLayers : public sim::MachineTest {};

TEST_F(PaintLayers, OnlyAnAreaCoveredByTheTopmostPainterHasOneLayer) {
    LayeredForm form;
    EXPECT_FALSE(FormBackend::AreaHasOneLayer(
            form, Rect(60, 60, 100, 100)));  // the picture holds nothing yet
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    form.Picture->Picture()->Assign(&bitmap);
    EXPECT_TRUE(FormBackend::AreaHasOneLayer(
            form, Rect(60, 60, 100, 100)));  // the empty image above draws nothing
    EXPECT_TRUE(FormBackend::AreaHasOneLayer(form, Rect(50, 50, 250, 150)));  // exactly the picture
    EXPECT_FALSE(
            FormBackend::AreaHasOneLayer(form, Rect(40, 60, 100, 100)));  // background beside it
    EXPECT_FALSE(FormBackend::AreaHasOneLayer(form, Rect(0, 0, 400, 300)));
    EXPECT_TRUE(FormBackend::AreaHasOneLayer(form,
                                             Rect(300, 10, 350, 30)));  // a label fills its bounds
    EXPECT_FALSE(FormBackend::AreaHasOneLayer(form, Rect(200, 200, 220, 220)));  // only background
    form.Picture->Stretch = false;  // drawn at its own size: its bounds may show background
    EXPECT_FALSE(FormBackend::AreaHasOneLayer(form, Rect(60, 60, 100, 100)));
}

}  // namespace
