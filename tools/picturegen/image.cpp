#include "image.h"

#include "maths.h"

namespace picturegen {

Image::Image(int width, int height)
    : Width(width),
      Height(height),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {}

Colour Image::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return Colour{static_cast<double>(Pixels[i]), static_cast<double>(Pixels[i + 1]),
                  static_cast<double>(Pixels[i + 2])};
}

namespace {
std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(Floor(Clamp(v, 0, 255) + 0.5));
}
}  // namespace

void Image::Set(int x, int y, Colour c) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                           static_cast<std::size_t>(x)) *
                          3;
    Pixels[i] = ToByte(c.R);
    Pixels[i + 1] = ToByte(c.G);
    Pixels[i + 2] = ToByte(c.B);
}

Image Render(const Scene& scene, int width, int height, int samples) {
    Image image(width, height);
    const double scaleX = static_cast<double>(SceneWidth) / width;
    const double scaleY = static_cast<double>(SceneHeight) / height;
    const double weight = 1.0 / (samples * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = (x + (sx + 0.5) / samples) * scaleX;
                    const double py = (y + (sy + 0.5) / samples) * scaleY;
                    sum = sum + scene(px, py);
                }
            }
            image.Set(x, y, sum * weight);
        }
    }
    return image;
}

}  // namespace picturegen
