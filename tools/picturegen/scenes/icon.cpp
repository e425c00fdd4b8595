// The program's icon: the first picture's sunset in a light frame with rounded corners, on
// nothing (the corners are transparent). Drawn at each size from the same shapes, so the
// small sizes are not reduced copies of the large one.
#include "../maths.h"
#include "elements.h"
#include "scenes.h"

namespace picturegen {

IconImage DrawIcon(int size) {
    const Scene picture = MakeSunset();
    constexpr int kSamples = 4;  // per pixel in each direction
    // In units of the icon's side: the frame's outline, corner radius and width.
    constexpr double kMargin = 0.03;
    constexpr double kRadius = 0.16;
    constexpr double kFrame = 0.09;
    const double s = size;
    IconImage icon;
    icon.Size = size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Colour sum;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double x = column + (i + 0.5) / kSamples;
                    const double y = row + (j + 0.5) / kSamples;
                    // The middle square of the scene, the sun and the hills.
                    const double sceneX = (SceneWidth - SceneHeight) / 2.0 + x / s * SceneHeight;
                    const double sceneY = y / s * SceneHeight;
                    const double inner =
                            RoundedBox(x, y, (kMargin + kFrame) * s, (kMargin + kFrame) * s,
                                       (1 - kMargin - kFrame) * s, (1 - kMargin - kFrame) * s,
                                       (kRadius - kFrame) * s);
                    const Colour frame = Mix(Rgb(250, 248, 240), Rgb(214, 208, 196), y / s);
                    sum = sum + Mix(frame, picture(sceneX, sceneY), Coverage(inner));
                }
            }
            const Colour colour = sum * (1.0 / (kSamples * kSamples));
            const double outline = RoundedBox(column + 0.5, row + 0.5, kMargin * s, kMargin * s,
                                              (1 - kMargin) * s, (1 - kMargin) * s, kRadius * s);
            const double alpha = Coverage(outline);
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(Floor(Clamp(v, 0, 255) + 0.5));
            };
            icon.Rgba.insert(icon.Rgba.end(),
                             {byte(colour.R), byte(colour.G), byte(colour.B), byte(255 * alpha)});
        }
    }
    return icon;
}

}  // namespace picturegen
