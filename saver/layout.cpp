// Sizing and placing the picture, and the wipes' strides. Every product is
// formed left to right in extended precision and rounded half to even, with
// the constants that are not exact in base two taken as the extended values
// nearest to their fractions.
#include "platform/forms.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace saver {

namespace {

const Extended OneHundredth =  // slightly below 1/100
        Extended::FromBytes({0x0a, 0xd7, 0xa3, 0x70, 0x3d, 0x0a, 0xd7, 0xa3, 0xf8, 0x3f});
const Extended OneOver768 =  // slightly above 1/768
        Extended::FromBytes({0xab, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xf5, 0x3f});
const Extended FourTenths =  // slightly above 0.4
        Extended::FromBytes({0xcd, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xfd, 0x3f});
const Extended OneTwelfth =  // slightly above 1/12
        Extended::FromBytes({0xab, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xfb, 0x3f});
const Extended OneOver1024 = Extended::FromDouble(1.0 / 1024);
const Extended Half = Extended::FromDouble(0.5);
const Extended Quarter = Extended::FromDouble(0.25);

Extended Whole(std::int64_t value) {
    return Extended(value);
}

}  // namespace

std::int32_t RayStepFor(int screenWidth) {
    return ClampToInt32(Round(Whole(screenWidth) * Quarter));
}

std::int32_t CellSizeFor(int screenWidth) {
    return ClampToInt32(Round(Whole(screenWidth) * OneTwelfth));
}

// A stored scale far outside 50..100 gives sizes far outside the screen; they are
// held in the 32-bit range, and the picture control draws only what is on screen.
void LayOutPicture() {
    TImage* image = Form1->Image1;
    const TPicture* picture = image->Picture();

    ScaledSize = Whole(Round(Whole(picture->Width()) * (Whole(Scaling) * OneHundredth)));
    image->SetWidth(ClampToInt32(Round((Whole(Screen->Width()) * OneOver1024) * ScaledSize)));
    ScaledSize = Whole(Round(Whole(picture->Height()) * (Whole(Scaling) * OneHundredth)));
    image->SetHeight(ClampToInt32(Round((Whole(Screen->Height()) * OneOver768) * ScaledSize)));
    const std::int64_t spareWidth = std::int64_t{Screen->Width()} - image->Width();
    image->SetLeft(ClampToInt32(Round(Whole(spareWidth) * Half)));
    const std::int64_t spareHeight = std::int64_t{Screen->Height()} - image->Height();
    image->SetTop(ClampToInt32(Round(Whole(spareHeight) * FourTenths)));
}

}  // namespace saver
