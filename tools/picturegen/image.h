// An 8-bit RGB picture and the renderer that fills one from a scene.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "colour.h"

namespace picturegen {

// The width and height that every scene is designed at.
constexpr int SceneWidth = 1024;
constexpr int SceneHeight = 768;

// A scene: the colour at a point given in scene pixels (x right, y down,
// 0 to SceneWidth by 0 to SceneHeight).
using Scene = std::function<Colour(double x, double y)>;

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // RGB, rows top to bottom

    Image(int width, int height);
    Colour At(int x, int y) const;
    void Set(int x, int y, Colour c);
};

// Renders the scene to an image of the given size, averaging samples x samples
// points per pixel (the scene is stretched to the image).
Image Render(const Scene& scene, int width, int height, int samples);

}  // namespace picturegen
