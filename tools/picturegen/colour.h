// Colours as three channels on the 0-255 scale, in double precision while a
// picture is being shaded.
#pragma once

namespace picturegen {

struct Colour {
    double R = 0;
    double G = 0;
    double B = 0;
};

constexpr Colour Rgb(double r, double g, double b) {
    return Colour{r, g, b};
}

Colour operator+(Colour a, Colour b);
Colour operator*(Colour a, double k);
Colour operator*(Colour a, Colour b);  // channel by channel, b on the 0-1 scale
// a at t = 0, b at t = 1.
Colour Mix(Colour a, Colour b, double t);
// A gradient through evenly spaced stops, t in [0, 1].
Colour Gradient(const Colour* stops, int count, double t);
// Hue in [0, 1) around the colour wheel, full saturation and value, piecewise linear.
Colour Hue(double hue);
// Lightens towards white (amount > 0) or darkens towards black (amount < 0).
Colour Shade(Colour c, double amount);

}  // namespace picturegen
