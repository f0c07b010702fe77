#pragma once

#include "tools/artgen/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

/// A colour with channels in 0..1.
struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;

    /// "#rrggbb", or "#rrggbbaa" when not opaque.
    std::string Hex() const;
    Rgb Alpha(double alpha) const { return {r, g, b, alpha}; }
    /// Towards white (t > 0) or black (t < 0) by |t|.
    Rgb Shade(double t) const;
};

/// From 0xRRGGBB.
Rgb Hex(std::uint32_t rgb, double alpha = 1);
Rgb Mix(Rgb a, Rgb b, double t);
/// From hue (degrees), saturation and value (0..1).
Rgb Hsv(double hue, double sat, double val);

/// One attachment shape, built with chained setters: `Shape::Circle(0, 0, 10).Fill(c).Outline(d, 2)`.
class Shape {
public:
    static Shape Circle(double cx, double cy, double r);
    static Shape Ellipse(double cx, double cy, double rx, double ry);
    static Shape Rect(double cx, double cy, double width, double height, double radius = 0);
    static Shape Poly(const std::vector<double>& points);
    static Shape Line(const std::vector<double>& points, double width, Rgb color, bool round = true);
    /// A rounded bar from (x0, y0) to (x1, y1), `thick` across: limbs and sticks.
    static Shape Capsule(double x0, double y0, double x1, double y1, double thick);

    Shape& Fill(Rgb c);
    Shape& NoFill();
    /// Vertical gradient in the shape's own frame.
    Shape& Gradient(Rgb top, Rgb bottom);
    Shape& Colors(const std::vector<Rgb>& perPoint);
    Shape& Outline(Rgb c, double width);
    Shape& Smooth(int rounds);
    Shape& Segments(int n);
    Shape& Place(double x, double y, double rotation = 0, double scaleX = 1, double scaleY = 1);

    const Json& ToJson() const { return json; }

private:
    explicit Shape(Json j) : json(std::move(j)) {}
    Json json;
};

/// The fill gradient most parts use: lighter on top, darker below, outlined in a deep tone.
Shape Toon(Shape s, Rgb base, double outline = 2.5);
/// The outline colour for a fill: much darker and a little more saturated.
Rgb InkFor(Rgb base);

} // namespace artgen
