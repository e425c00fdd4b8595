#include "colour.h"

#include "maths.h"

namespace picturegen {

Colour operator+(Colour a, Colour b) {
    return Colour{a.R + b.R, a.G + b.G, a.B + b.B};
}
Colour operator*(Colour a, double k) {
    return Colour{a.R * k, a.G * k, a.B * k};
}
Colour operator*(Colour a, Colour b) {
    return Colour{a.R * b.R / 255, a.G * b.G / 255, a.B * b.B / 255};
}

Colour Mix(Colour a, Colour b, double t) {
    return Colour{picturegen::Mix(a.R, b.R, t), picturegen::Mix(a.G, b.G, t),
                  picturegen::Mix(a.B, b.B, t)};
}

Colour Gradient(const Colour* stops, int count, double t) {
    const double position = Clamp(t, 0, 1) * (count - 1);
    int index = static_cast<int>(Floor(position));
    if (index >= count - 1) {
        index = count - 2;
    }
    return Mix(stops[index], stops[index + 1], position - index);
}

Colour Hue(double hue) {
    const double h = Fraction(hue) * 6;
    const double r = Clamp(Absolute(h - 3) - 1, 0, 1);
    const double g = Clamp(2 - Absolute(h - 2), 0, 1);
    const double b = Clamp(2 - Absolute(h - 4), 0, 1);
    return Colour{r * 255, g * 255, b * 255};
}

Colour Shade(Colour c, double amount) {
    return amount >= 0 ? Mix(c, Rgb(255, 255, 255), amount) : Mix(c, Rgb(0, 0, 0), -amount);
}

}  // namespace picturegen
