/*
 * Provides the colour arithmetic and the shape builder behind the drawings. Colours are channels
 * from 0 to 1 until Hex turns them into text. A Shape wraps a JSON object: a static function
 * creates it with its geometry, and the chained setters add or replace keys on that same object.
 * InkFor and Toon combine the two into the shaded, outlined look.
 */
#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

int Byte(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

Json Pts(const std::vector<double>& p) {
    Json a = Json::array();
    for (double v : p) {
        a.push_back(v);
    }
    return a;
}

} // namespace

std::string Rgb::Hex() const {
    char buf[16];
    // The test is on the rounded byte, so an alpha of 0.999 also counts as opaque and is left out.
    if (Byte(a) == 255) {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", Byte(r), Byte(g), Byte(b));
    } else {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", Byte(r), Byte(g), Byte(b), Byte(a));
    }
    return buf;
}

// t runs from -1 (black) to 1 (white): a channel of 0.4 shaded by 0.5 becomes 0.7. The target
// carries the same alpha, so transparency is unchanged.
Rgb Rgb::Shade(double t) const {
    return t >= 0 ? Mix(*this, Rgb{1, 1, 1, a}, t) : Mix(*this, Rgb{0, 0, 0, a}, -t);
}

Rgb Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb Hsv(double hue, double sat, double val) {
    // The double fmod folds negative hues into range: -30 becomes 330, then 5.5, which selects the
    // default case with f = 0.5.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const int i = int(hue);
    const double f = hue - i, p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i) {
    case 0:
        return {val, t, p};
    case 1:
        return {q, val, p};
    case 2:
        return {p, val, t};
    case 3:
        return {p, q, val};
    case 4:
        return {t, p, val};
    default:
        return {val, p, q};
    }
}

Shape Shape::Circle(double cx, double cy, double r) {
    Json j{{"type", "circle"}};
    if (cx != 0) {
        j["cx"] = cx;
    }
    if (cy != 0) {
        j["cy"] = cy;
    }
    j["r"] = r;
    return Shape(j);
}

Shape Shape::Ellipse(double cx, double cy, double rx, double ry) {
    Json j{{"type", "ellipse"}};
    if (cx != 0) {
        j["cx"] = cx;
    }
    if (cy != 0) {
        j["cy"] = cy;
    }
    j["rx"] = rx;
    j["ry"] = ry;
    return Shape(j);
}

Shape Shape::Rect(double cx, double cy, double width, double height, double radius) {
    Json j{{"type", "rect"}};
    if (cx != 0) {
        j["cx"] = cx;
    }
    if (cy != 0) {
        j["cy"] = cy;
    }
    j["width"] = width;
    j["height"] = height;
    if (radius > 0) {
        // A radius beyond half the shorter side is cut down: 20 on a 30 by 10 rectangle becomes 5,
        // which fully rounds the ends.
        j["radius"] = std::min(radius, std::min(width, height) / 2);
    }
    return Shape(j);
}

Shape Shape::Poly(const std::vector<double>& points) {
    return Shape(Json{{"type", "polygon"}, {"points", Pts(points)}});
}

Shape Shape::Line(const std::vector<double>& points, double width, Rgb color, bool round) {
    Json j{{"type", "line"}, {"points", Pts(points)}, {"width", width}, {"color", color.Hex()}};
    if (!round) {
        j["cap"] = "butt";
    }
    return Shape(j);
}

Shape Shape::Capsule(double x0, double y0, double x1, double y1, double thick) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double angle = std::atan2(y1 - y0, x1 - x0) * 180.0 / 3.14159265358979323846;
    // The rounded ends reach thick / 2 past each end point, hence the added thickness. From (0, 0)
    // to (30, 40) with thick 10 this is a 60 by 10 bar centred on (15, 20), turned about 53
    // degrees.
    Shape s = Rect(0, 0, len + thick, thick, thick / 2);
    s.Place((x0 + x1) / 2, (y0 + y1) / 2, angle);
    return s;
}

Shape& Shape::Fill(Rgb c) {
    json["fill"] = c.Hex();
    return *this;
}

Shape& Shape::NoFill() {
    json["fill"] = "none";
    return *this;
}

Shape& Shape::Gradient(Rgb top, Rgb bottom) {
    // Removes any flat fill set earlier, so the gradient replaces it.
    json.erase("fill");
    json["gradient"] = Json{{"top", top.Hex()}, {"bottom", bottom.Hex()}};
    return *this;
}

Shape& Shape::Colors(const std::vector<Rgb>& perPoint) {
    Json a = Json::array();
    for (const Rgb& c : perPoint) {
        a.push_back(c.Hex());
    }
    json["colors"] = a;
    return *this;
}

Shape& Shape::Outline(Rgb c, double width) {
    // A width of zero or less adds no outline keys and leaves an earlier outline as it was.
    if (width > 0) {
        json["outline"] = c.Hex();
        json["outlineWidth"] = width;
    }
    return *this;
}

Shape& Shape::Smooth(int rounds) {
    json["smooth"] = rounds;
    return *this;
}

Shape& Shape::Segments(int n) {
    json["segments"] = n;
    return *this;
}

Shape& Shape::Place(double x, double y, double rotation, double scaleX, double scaleY) {
    if (x != 0) {
        json["x"] = x;
    }
    if (y != 0) {
        json["y"] = y;
    }
    if (rotation != 0) {
        json["rotation"] = rotation;
    }
    if (scaleX != 1) {
        json["scaleX"] = scaleX;
    }
    if (scaleY != 1) {
        json["scaleY"] = scaleY;
    }
    return *this;
}

Rgb InkFor(Rgb base) {
    Rgb d = base.Shade(-0.72);
    // The fixed dark tint keeps ink from being a plain darker base: white's red channel drops to
    // 0.28, then to about 0.22. The tint is opaque, so a see-through base gets a less see-through
    // ink.
    return Mix(d, Hex(0x1a1030), 0.35);
}

// Works on its own copy of the shape, replacing fill or gradient with a lighter top and darker
// bottom.
Shape Toon(Shape s, Rgb base, double outline) {
    s.Gradient(base.Shade(0.18), base.Shade(-0.16)).Outline(InkFor(base), outline);
    return s;
}

} // namespace artgen
