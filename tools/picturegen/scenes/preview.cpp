// The preview (cpl): a small monitor on a desk, its black screen showing a
// small copy of the first picture, as the show looks at a reduced scale.
#include "scenes.h"

#include "../maths.h"
#include "elements.h"

namespace picturegen {

Scene MakePreview() {
    const Scene picture = MakeSunset();
    return [picture](double sceneX, double sceneY) {
        // Work in the preview's own pixels, 154 by 115.
        const double x = sceneX * 154 / SceneWidth;
        const double y = sceneY * 115 / SceneHeight;
        Colour c = Mix(Mix(Rgb(206, 214, 228), Rgb(180, 200, 222), x / 154),
                       Mix(Rgb(190, 196, 214), Rgb(166, 180, 206), x / 154), y / 100);
        if (y > 99) {
            c = Mix(Rgb(182, 138, 100), Rgb(150, 108, 78), Clamp((y - 99) / 16, 0, 1));
            c = Mix(c, Rgb(196, 154, 114), 0.5 * (x / 154));
        }
        // Stand: neck and foot.
        c = Mix(c, Rgb(96, 98, 108), Coverage(RoundedBox(x, y, 70, 88, 84, 100, 1)));
        c = Mix(c, Rgb(108, 110, 120), Coverage(RoundedBox(x, y, 50, 98, 104, 104, 2)));
        // Bezel and screen.
        c = Mix(c, Rgb(64, 66, 76), Coverage(RoundedBox(x, y, 21, 5, 131, 91, 4)));
        c = Mix(c, Rgb(90, 92, 104),
                0.5 * Coverage(RoundedBox(x, y, 21, 5, 131, 91, 4)) * (1 - Smoothstep(5, 9, y)));
        c = Mix(c, Rgb(110, 230, 120), Coverage(Distance(x, y, 126, 88) - 1.1));
        const double screen = Coverage(RoundedBox(x, y, 28, 11, 124, 83, 1));
        c = Mix(c, Rgb(0, 0, 0), screen);
        // A 4:3 screen of 96 by 72; the picture at 62.5 per cent, centred across
        // with four tenths of the spare height above it, as the show places it.
        const double left = 46;
        const double top = 22;
        const double width = 60;
        const double height = 45;
        if (x >= left && x < left + width && y >= top && y < top + height) {
            c = picture((x - left) / width * SceneWidth, (y - top) / height * SceneHeight);
        }
        return c;
    };
}

}  // namespace picturegen
