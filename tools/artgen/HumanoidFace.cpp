/*
 * Draws the head of a character as vector shapes: a human face, a robot face, the mouth variants
 * and the hair. Sizes derive mostly from the head radius H and half-height Hy, so a new head size
 * carries the features with it; y grows upward and negative x is the "L" side. Outlines are flat
 * x, y lists, mostly built by Arc and then closed by hand-placed points, so the order in which
 * points are appended decides whether an outline crosses itself. Finished shapes go to named slots
 * through Put, and Face ends by calling Mouths.
 */
#include "tools/artgen/Humanoid.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Points on an ellipse arc from angle a0 to a1 (degrees), `n` steps, radius modulated by `wobble`.
void Arc(std::vector<double>& out, double cx, double cy, double rx, double ry, double a0, double a1, int n,
         const std::function<double(double)>& wobble = nullptr) {
    // Both ends are included, so n steps give n + 1 points, and a full 0 to 360 sweep repeats its
    // first point. When a1 is below a0 the arc runs the other way, which callers use to trace an
    // inner edge back. The wobble gets the fraction 0 to 1 along the arc, not the angle.
    for (int i = 0; i <= n; ++i) {
        const double a = (a0 + (a1 - a0) * i / n) * Pi / 180.0;
        const double k = wobble ? wobble(double(i) / n) : 1.0;
        out.push_back(cx + std::cos(a) * rx * k);
        out.push_back(cy + std::sin(a) * ry * k);
    }
}

} // namespace

void Humanoid::Face() {
    const std::string d = "default";
    const double H = look.headR, Hy = HeadRy();
    const Rgb sk = look.skin;
    Put(d, "head",
        Shape::Ellipse(0, 0, H, Hy).Gradient(sk.Shade(0.12), sk.Shade(-0.1)).Outline(InkFor(sk), 3));
    Put(d, "earL", Toon(Shape::Ellipse(-H * 0.96, -Hy * 0.1, H * 0.16, H * 0.23), sk));
    Put(d, "earR", Toon(Shape::Ellipse(H * 0.96, -Hy * 0.1, H * 0.16, H * 0.23), sk));
    if (look.blush) {
        Put(d, "blushL", Shape::Ellipse(-H * 0.56, -Hy * 0.3, H * 0.16, H * 0.09).Fill(Hex(0xff6f91, 0.42)));
        Put(d, "blushR", Shape::Ellipse(H * 0.56, -Hy * 0.3, H * 0.16, H * 0.09).Fill(Hex(0xff6f91, 0.42)));
    }
    if (look.freckles) {
        std::vector<double> dots;
        Put(d, "freckles",
            Shape::Line(
                {-H * 0.62, -Hy * 0.2, -H * 0.5, -Hy * 0.26, H * 0.5, -Hy * 0.26, H * 0.62, -Hy * 0.2}, 2.2,
                sk.Shade(-0.35).Alpha(0.6)));
    }
    // eyeSize scales the radii but not the spacing, so large eyes grow towards each other: the
    // whites would meet at the centre line near eyeSize 1.95 (0.37 / 0.19).
    const double ex = H * 0.37, rx = H * 0.19 * look.eyeSize, ry = H * 0.245 * look.eyeSize;
    const Rgb ink = Hex(0x231634);
    for (int side = 0; side < 2; ++side) {
        // s mirrors whatever is multiplied by it, so iris and pupil both sit slightly outward from
        // the middle of their eye.
        const double s = side == 0 ? -1 : 1, x = s * ex;
        const std::string n = side == 0 ? "L" : "R";
        Put(d, "eyeWhite" + n,
            Shape::Ellipse(x, 0, rx, ry).Gradient(Hex(0xffffff), Hex(0xe4e8f4)).Outline(ink, 2.2));
        Put(d, "iris" + n,
            Shape::Ellipse(x + s * rx * 0.08, -ry * 0.12, rx * 0.74, ry * 0.76)
                .Gradient(look.eyes.Shade(-0.35), look.eyes.Shade(0.25)));
        Put(d, "pupil" + n, Shape::Ellipse(x + s * rx * 0.08, -ry * 0.1, rx * 0.36, ry * 0.4).Fill(ink));
        // The two highlights use x without s on purpose of light direction: they fall on the same
        // side of both eyes instead of being mirrored.
        Put(d, "shine" + n, Shape::Circle(x + rx * 0.3, ry * 0.28, rx * 0.3).Fill(Hex(0xffffff)));
        Put(d, "shine2" + n, Shape::Circle(x - rx * 0.25, -ry * 0.38, rx * 0.13).Fill(Hex(0xffffff, 0.85)));
        std::vector<double> lash;
        Arc(lash, x, 0, rx * 1.08, ry * 1.06, 180 - 10, 10, 10);
        if (side == 1) {
            // Mirror so both lashes run from the inner corner outward.
            std::vector<double> m;
            Arc(m, x, 0, rx * 1.08, ry * 1.06, 10, 170, 10);
            lash = m;
        }
        if (look.lashes) {
            lash.push_back(x + s * rx * 1.45);
            lash.push_back(ry * 0.75);
        }
        Put(d, "lash" + n, Shape::Line(lash, look.lashes ? 3.6 : 2.6, ink));
        // A positive browTilt lowers the nose-side ends and raises the far ends, a quarter unit
        // per unit of tilt: 8 moves each end by 2. The middle point stays at by + 3 whatever the
        // tilt, which keeps the arch.
        const double by = ry + H * 0.2, tilt = look.browTilt * s;
        const double inner = by - tilt * 0.25, outer = by + tilt * 0.25 + 2;
        Put(d, "brow" + n,
            Shape::Line({x - s * rx * 1.0, side == 0 ? outer : inner, x, by + 3, x + s * rx * 1.0,
                         side == 0 ? inner : outer},
                        3.4, look.hair.Shade(-0.3))
                .Smooth(1));
    }
    Put(d, "nose", Shape::Line({-2.5, -Hy * 0.24, 0, -Hy * 0.28, 2.5, -Hy * 0.24}, 2.2, sk.Shade(-0.4)));
    Mouths(H * 0.42);
}

// The default mouth and its variants share the "mouth" slot and differ by the name passed last to
// Put. Teeth are drawn only for the a, e and i variants, under matching names, so a renamed mouth
// needs its teeth renamed with it. Widths and most heights scale with w.
void Humanoid::Mouths(double w) {
    const std::string d = "default";
    const Rgb in = Hex(0x7a1f35), in2 = Hex(0xe0526c), ink = Hex(0x3a1020);
    const Rgb teeth = Hex(0xffffff);
    std::vector<double> smile;
    Arc(smile, 0, 3, w * 0.5, 2, 180, 360, 8);
    std::vector<double> lower;
    // A sweep from 0 to -180 runs from the right corner along the bottom to the left corner.
    Arc(lower, 0, 2, w * 0.5, w * 0.42, 0, -180, 12);
    std::vector<double> smilePoly;
    for (std::size_t i = 0; i + 1 < lower.size(); i += 2) {
        smilePoly.push_back(lower[i]);
        smilePoly.push_back(lower[i + 1]);
    }
    // The upper lip closes the outline from left to right, dipping from 3 at the corners to 1.5 in
    // the middle. Appending these points in the other order would make the edges cross.
    smilePoly.push_back(-w * 0.5);
    smilePoly.push_back(3);
    smilePoly.push_back(0);
    smilePoly.push_back(1.5);
    smilePoly.push_back(w * 0.5);
    smilePoly.push_back(3);
    Put(d, "mouth", Shape::Poly(smilePoly).Gradient(in, in2).Outline(ink, 2.2).Smooth(1));
    Put(d, "mouth", Shape::Ellipse(0, -w * 0.05, w * 0.2, w * 0.27).Gradient(in, in2).Outline(ink, 2.2),
        "mouth_o");
    std::vector<double> a;
    // Closing the polygon joins the arc's two ends, which makes a flat upper lip at 0.15 w; the
    // lowest point is 0.15 w - 0.62 w = -0.47 w.
    Arc(a, 0, w * 0.15, w * 0.42, w * 0.62, 0, -180, 16);
    Put(d, "mouth", Shape::Poly(a).Gradient(in, in2).Outline(ink, 2.4).Smooth(1), "mouth_a");
    // The teeth reach up to 0.06 w + 0.07 w = 0.13 w, just under the lip at 0.15 w. Moving either
    // shape alone can push them out of the mouth.
    Put(d, "teeth", Shape::Rect(0, w * 0.06, w * 0.58, w * 0.14, 2).Fill(teeth), "teeth_a");
    Put(d, "mouth",
        Shape::Rect(0, -w * 0.05, w * 0.82, w * 0.42, w * 0.2).Gradient(in, in2).Outline(ink, 2.2),
        "mouth_e");
    Put(d, "teeth", Shape::Rect(0, w * 0.08, w * 0.62, w * 0.12, 2).Fill(teeth), "teeth_e");
    std::vector<double> grin;
    Arc(grin, 0, 4, w * 0.55, w * 0.3, 0, -180, 12);
    Put(d, "mouth", Shape::Poly(grin).Gradient(in, in2).Outline(ink, 2.2).Smooth(1), "mouth_i");
    Put(d, "teeth", Shape::Rect(0, 1.5, w * 0.86, w * 0.14, 2).Fill(teeth), "teeth_i");
    std::vector<double> sad;
    // This is the top part of an ellipse left open as a line: its middle is at -0.04 w and its
    // ends near -0.21 w, so the corners turn down.
    Arc(sad, 0, -w * 0.3, w * 0.36, w * 0.26, 20, 160, 10);
    Put(d, "mouth", Shape::Line(sad, 3, ink), "mouth_sad");
}

void Humanoid::RobotFace() {
    const std::string d = "default";
    const double H = look.headR, Hy = HeadRy();
    const Rgb metal = look.skin, glow = look.eyes;
    Put(d, "head",
        Shape::Rect(0, 0, H * 2.1, Hy * 1.9, H * 0.45)
            .Gradient(metal.Shade(0.3), metal.Shade(-0.2))
            .Outline(InkFor(metal), 3));
    Put(d, "earL", Toon(Shape::Rect(-H * 1.1, 0, H * 0.3, H * 0.7, 4), metal.Shade(-0.2)));
    Put(d, "earR", Toon(Shape::Rect(H * 1.1, 0, H * 0.3, H * 0.7, 4), metal.Shade(-0.2)));
    Put(d, "screen",
        Shape::Rect(0, -Hy * 0.05, H * 1.7, Hy * 1.4, H * 0.3)
            .Gradient(Hex(0x16213e), Hex(0x0b0f24))
            .Outline(Hex(0x0a0a18), 2.5));
    const double ex = H * 0.4;
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? -ex : ex;
        const std::string n = side == 0 ? "L" : "R";
        Put(d, "eyeWhite" + n, Shape::Ellipse(x, 0, H * 0.2, H * 0.2).Fill(glow.Alpha(0.3)));
        Put(d, "iris" + n, Shape::Rect(x, 0, H * 0.2, H * 0.3, H * 0.08).Fill(glow));
        Put(d, "shine" + n, Shape::Circle(x + H * 0.04, H * 0.08, H * 0.05).Fill(Hex(0xffffff)));
    }
    const double w = H * 0.6;
    Put(d, "blushL", Shape::Rect(-H * 0.62, -Hy * 0.35, H * 0.2, H * 0.08, 2).Fill(Hex(0xff6f91, 0.8)));
    Put(d, "blushR", Shape::Rect(H * 0.62, -Hy * 0.35, H * 0.2, H * 0.08, 2).Fill(Hex(0xff6f91, 0.8)));
    Put(d, "mouth", Shape::Line({-w * 0.4, 4, -w * 0.15, -1, w * 0.15, -1, w * 0.4, 4}, 3.5, glow));
    // Left unfilled so that the screen shows through the glowing ring.
    Put(d, "mouth", Shape::Ellipse(0, 0, w * 0.18, w * 0.22).NoFill().Outline(glow, 3.5), "mouth_o");
    Put(d, "mouth", Shape::Rect(0, 0, w * 0.6, w * 0.4, 5).Fill(glow.Alpha(0.4)).Outline(glow, 3), "mouth_a");
    Put(d, "mouth",
        Shape::Line({-w * 0.5, 0, -w * 0.3, 5, -w * 0.1, -5, w * 0.1, 5, w * 0.3, -5, w * 0.5, 0}, 3, glow),
        "mouth_e");
    Put(d, "mouth", Shape::Line({-w * 0.5, 3, w * 0.5, 3}, 4, glow), "mouth_i");
    Put(d, "mouth", Shape::Line({-w * 0.35, -4, -w * 0.1, 1, w * 0.1, 1, w * 0.35, -4}, 3.5, glow),
        "mouth_sad");
}

void Humanoid::Hair() {
    const std::string d = "default";
    const double H = look.headR, Hy = HeadRy(), v = look.hairVolume, len = look.hairLength;
    const Rgb c = look.hair;
    // The shared finish for hair: shaded fill, 2.8 outline and two smoothing rounds. Zigzag points
    // therefore end up as soft tufts, not sharp corners.
    auto toon = [&](Shape s) { return Toon(s, c, 2.8).Smooth(2); };
    // Back hair is drawn on hairB, which sits 0.3 Hy above the head centre.
    const double by = -Hy * 0.3;
    std::vector<double> front;
    // Replaces front with a cap and fringe: the arc goes from the right over the crown to the
    // left, then the zigzag returns left to right. Odd points are tips at lowY - depth, even ones
    // notches at lowY + 0.4 depth. With 4 tufts that is 9 points, 0.225 H apart, and 4 tips.
    auto bangs = [&](double lowY, int tufts, double depth) {
        front.clear();
        Arc(front, 0, 0, H * 1.06 * v, Hy * 1.07 * v, -12, 192, 22);
        for (int i = 0; i <= tufts * 2; ++i) {
            const double t = double(i) / (tufts * 2);
            const double x = -H * 0.9 + t * H * 1.8;
            const double y = lowY + ((i % 2) ? -depth : depth * 0.4);
            front.push_back(x);
            front.push_back(y);
        }
    };
    std::vector<double> back;
    // Styles that return here are complete. Those that break share the long-hair code below, so a
    // new style must choose one of the two paths.
    switch (look.hairStyle) {
    case HairStyle::Bald:
        return;
    case HairStyle::Buzz:
        front.clear();
        // The outer arc runs right to left and the inner one back again, leaving a close band of
        // hair. In the middle it spans 0.72 Hy to 1.04 Hy; hairVolume has no effect on it.
        Arc(front, 0, 0, H * 1.03, Hy * 1.04, -5, 185, 20);
        Arc(front, 0, Hy * 0.1, H * 0.98, Hy * 0.62, 180, 0, 12);
        Put(d, "hairFront", toon(Shape::Poly(front)));
        return;
    case HairStyle::Short:
    case HairStyle::Swoop: {
        const bool swoop = look.hairStyle == HairStyle::Swoop;
        bangs(Hy * 0.42, 4, Hy * 0.1);
        // The swoop discards the fringe from bangs and lays its own, highest at 0.5 Hy just left
        // of the centre. Both styles then share the back hair.
        if (swoop) {
            front.clear();
            Arc(front, 0, 0, H * 1.08 * v, Hy * 1.1 * v, -15, 195, 22);
            front.insert(front.end(),
                         {-H * 0.7, Hy * 0.15, -H * 0.1, Hy * 0.5, H * 0.5, Hy * 0.25, H * 0.9, Hy * 0.3});
        }
        Put(d, "hairFront", toon(Shape::Poly(front)));
        Arc(back, 0, by, H * 1.1 * v, Hy * 1.05 * v, -20, 200, 20);
        Put(d, "hairBack", toon(Shape::Poly(back)));
        return;
    }
    case HairStyle::Spiky: {
        // Spikes only over the crown, so the sides never cross the fringe's edge.
        Arc(front, 0, 0, H * 1.1 * v, Hy * 1.12 * v, -15, 195, 18, [](double t) {
            return t < 0.15 || t > 0.85 ? 1.0 : (int(t * 18 + 0.5) % 2) ? 1.0 : 1.22;
        });
        front.insert(front.end(), {-H * 0.9, Hy * 0.3, -H * 0.45, Hy * 0.55, -H * 0.1, Hy * 0.3, H * 0.3,
                                   Hy * 0.55, H * 0.7, Hy * 0.35, H * 1.0, Hy * 0.2});
        Put(d, "hairFront", toon(Shape::Poly(front)));
        return;
    }
    case HairStyle::Mohawk: {
        front.clear();
        Arc(front, 0, 0, H * 1.02, Hy * 1.03, 10, 170, 14);
        Arc(front, 0, Hy * 0.2, H * 0.95, Hy * 0.55, 170, 10, 10);
        // The shaved sides are a darker, thinner-lined band, with the fin in a slot of its own.
        Put(d, "hairFront", Toon(Shape::Poly(front), c.Shade(-0.35), 2).Smooth(1));
        std::vector<double> fin;
        // Even steps reach 1.12 and odd ones 0.88. The middle step, 6, is even, so the fin has a
        // tip at its top; the 12 in the wobble has to follow the step count.
        Arc(fin, 0, Hy * 0.55, H * 0.32, Hy * 1.1 * v, -10, 190, 12,
            [](double t) { return (int(t * 12 + 0.5) % 2) ? 0.88 : 1.12; });
        Put(d, "hairFront2", toon(Shape::Poly(fin)));
        return;
    }
    case HairStyle::Bob:
    case HairStyle::Long:
    case HairStyle::Wavy:
    case HairStyle::Ponytail:
    case HairStyle::Bun:
    case HairStyle::Pigtails:
    case HairStyle::Curly:
        break;
    }
    const bool longHair = look.hairStyle == HairStyle::Long || look.hairStyle == HairStyle::Wavy;
    if (look.hairStyle == HairStyle::Curly) {
        // Ten ripples over 40 steps give four samples each: 1.07, 1.0, 0.93, 1.0. Fewer steps
        // would flatten or distort the curls.
        Arc(back, 0, by + Hy * 0.1, H * 1.45 * v, Hy * 1.35 * v, 0, 360, 40,
            [](double t) { return 1.0 + 0.07 * std::cos(t * 2 * Pi * 10); });
        // Drops the x and y of the last point, which repeats the first after a full turn.
        back.resize(back.size() - 2);
        Put(d, "hairBack", toon(Shape::Poly(back)));
        front.clear();
        Arc(front, 0, Hy * 0.1, H * 1.12 * v, Hy * 1.05 * v, -5, 185, 24,
            [](double t) { return 1.0 + 0.06 * std::cos(t * 2 * Pi * 6); });
        // Runs left to right along the lower half of the ellipse. The odd steps bulge to 1.25 and
        // the even ones stay at 1.0, making five scallops.
        Arc(front, 0, Hy * 0.35, H * 1.0, Hy * 0.3, 180, 360, 10,
            [](double t) { return 1.0 + 0.25 * std::fabs(std::sin(t * Pi * 5)); });
        Put(d, "hairFront", toon(Shape::Poly(front)));
        return;
    }
    // Long shapes: a cap down to the shoulders (or the chin for a bob), wavy when asked.
    const double drop = look.hairStyle == HairStyle::Bob ? Hy * 0.75 : longHair ? Hy * 2.3 * len : Hy * 0.2;
    const bool wavy = look.hairStyle == HairStyle::Wavy;
    // The outline goes over the crown from right to left, down the left side, along the hem to the
    // right and back up. That is why the last loop counts down.
    Arc(back, 0, by, H * 1.14 * v, Hy * 1.1 * v, 0, 180, 18);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        // sin(3 pi t) is zero at t = 0 and t = 1, so the sway of up to 5 units leaves the joins
        // with cap and hem in place. The right side subtracts it, which mirrors the left.
        back.push_back(-H * 1.14 * v - (longHair ? t * H * 0.25 : 0) + (wavy ? std::sin(t * Pi * 3) * 5 : 0));
        back.push_back(by - t * drop);
    }
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        back.push_back((-1 + 2 * t) * H * (1.14 * v + (longHair ? 0.25 : 0)));
        // Odd hem points are raised by 4, and long hair sags by up to 8 in the middle: at i = 3
        // the two add up to 4 below the drop line.
        back.push_back(by - drop - (longHair ? std::sin(t * Pi) * 8 : 0) + ((i % 2) ? 4 : 0));
    }
    for (int i = 8; i >= 0; --i) {
        const double t = i / 8.0;
        back.push_back(H * 1.14 * v + (longHair ? t * H * 0.25 : 0) - (wavy ? std::sin(t * Pi * 3) * 5 : 0));
        back.push_back(by - t * drop);
    }
    Put(d, "hairBack", toon(Shape::Poly(back)));
    bangs(Hy * 0.38, 5, Hy * 0.12);
    Put(d, "hairFront", toon(Shape::Poly(front)));
    if (look.hairStyle == HairStyle::Ponytail) {
        std::vector<double> tail;
        Arc(tail, H * 1.05, by - Hy * 0.5, H * 0.42, Hy * 1.0 * len, 100, 300, 14,
            [](double t) { return 1.0 + 0.15 * std::sin(t * Pi); });
        // hairBack2 holds the tail, the bun or the left pigtail; the branches exclude each other,
        // so only one of them fills it.
        Put(d, "hairBack2", toon(Shape::Poly(tail)));
    } else if (look.hairStyle == HairStyle::Bun) {
        Put(d, "hairBack2", toon(Shape::Circle(0, Hy * 0.85, H * 0.48)));
    } else if (look.hairStyle == HairStyle::Pigtails) {
        std::vector<double> l, r;
        Arc(l, -H * 1.25, by - Hy * 0.55, H * 0.36, Hy * 0.85 * len, 0, 360, 16);
        Arc(r, H * 1.25, by - Hy * 0.55, H * 0.36, Hy * 0.85 * len, 0, 360, 16);
        l.resize(l.size() - 2);
        r.resize(r.size() - 2);
        Put(d, "hairBack2", toon(Shape::Poly(l)));
        Put(d, "hairBack3", toon(Shape::Poly(r)));
    }
}

} // namespace artgen
