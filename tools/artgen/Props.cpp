/*
 * Draws every prop as a handful of flat shapes, each put into a named slot of the Humanoid for one
 * skin. Coordinates are local to the slot, with y pointing up, and larger props scale with the
 * head, torso, hip or leg sizes while small hand-held ones use fixed units. Most shapes pass
 * through Toon for gradient and outline; plain Fill or Line is used for details on top. Different
 * props reuse the same slot names, propHat above all, so check the slots before combining two
 * props on one skin.
 */
#include "tools/artgen/Props.h"

#include <cmath>

namespace artgen::props {

namespace {

constexpr double Pi = 3.14159265358979323846;
const Rgb Gold = Hex(0xffc93c), Wood = Hex(0xb5773b), Ink = Hex(0x1e1430);

// Returns a flat x, y list of 2n points, starting straight up and alternating between the outer
// radius and r * inner. With n = 5 the points are 36 degrees apart; r = 8 with the default inner
// gives radii of 8 and 3.6.
std::vector<double> StarPts(double cx, double cy, double r, int n = 5, double inner = 0.45) {
    std::vector<double> out;
    for (int i = 0; i < n * 2; ++i) {
        const double a = (90 + i * 180.0 / n) * Pi / 180.0, k = (i % 2) ? r * inner : r;
        out.push_back(cx + std::cos(a) * k);
        out.push_back(cy + std::sin(a) * k);
    }
    return out;
}

// Hat props use this as their baseline, so one drawing fits heads of different heights. A HeadRy
// of 40 gives 18.
double Top(const Humanoid& h) {
    return h.HeadRy() * 0.45;
} // the head's top, seen from the hat bone

} // namespace

void Drumsticks(Humanoid& h, const std::string& skin) {
    h.Put(skin, "propHandL", Toon(Shape::Capsule(0, -4, -14, 44, 6), Wood, 2));
    // The bead is centred on the end point of the stick, so both must move together. The right
    // hand mirrors x.
    h.Put(skin, "propHand2L", Toon(Shape::Circle(-14, 44, 5), Wood.Shade(0.3), 1.8));
    h.Put(skin, "propHandR", Toon(Shape::Capsule(0, -4, 14, 44, 6), Wood, 2));
    h.Put(skin, "propHand2R", Toon(Shape::Circle(14, 44, 5), Wood.Shade(0.3), 1.8));
}

void Ukulele(Humanoid& h, const std::string& skin) {
    const double T = h.GetLook().torsoH;
    std::vector<double> body;
    for (int i = 0; i < 32; ++i) {
        // Flattens the upper half only: at 45 degrees r is 0.91, while at the very top and over
        // the whole lower half it is 1.
        const double a = 2 * Pi * i / 32, r = 1 - 0.18 * std::pow(std::cos(a), 2) * (std::sin(a) > 0 ? 1 : 0);
        // Makes the upper half narrower than the lower: at 30 degrees x is about 11.4, at -30
        // degrees about 13.6.
        body.push_back(std::cos(a) * 17 * (0.85 + 0.15 * std::sin(a) * -1));
        body.push_back(std::sin(a) * 24 * r);
    }
    h.Put(skin, "propFront", Toon(Shape::Capsule(6, T * 0.35, 36, T * 0.95, 7), Wood.Shade(-0.25), 2));
    h.Put(skin, "propFront2", Toon(Shape::Poly(body).Place(0, T * 0.3, -35), Hex(0xf0a04b), 2.5).Smooth(1));
    h.Put(skin, "propFront3", Shape::Circle(2, T * 0.34, 6).Fill(Hex(0x4a2a10)).Outline(Hex(0x2a1505), 1.5));
}

void FlowerCrown(Humanoid& h, const std::string& skin, Rgb petals) {
    const double H = h.HeadR(), y = Top(h);
    const char* slots[] = {"propHat", "propHat2", "propHat3"};
    const double xs[] = {-H * 0.6, 0, H * 0.6};
    for (int i = 0; i < 3; ++i) {
        std::vector<double> f;
        for (int k = 0; k < 25; ++k) {
            // Five peaks of the cosine make five petals, with five samples each. The radius runs
            // from 9 at a petal tip down to about 4.1 between petals.
            const double a = 2 * Pi * k / 25, r = 9 * (0.7 + 0.3 * std::cos(5 * a));
            f.push_back(xs[i] + std::cos(a) * r);
            // Drops the side flowers so that the row follows the curve of the head: for H = 40
            // they sit at x = -24 and 24, and 6 lower than the middle one.
            f.push_back(y - std::fabs(xs[i]) * 0.25 + std::sin(a) * r);
        }
        h.Put(skin, slots[i], Toon(Shape::Poly(f), i == 1 ? petals.Shade(0.3) : petals, 1.5));
    }
    // Only the middle flower gets a yellow centre.
    h.Put(skin, "propHat4", Shape::Circle(0, y, 3.5).Fill(Hex(0xffe14d)));
}

void CaptainHat(Humanoid& h, const std::string& skin) {
    const double H = h.HeadR(), y = Top(h);
    h.Put(skin, "propHat",
          Toon(Shape::Poly({-H * 0.95, y - 4, H * 0.95, y - 4, H * 1.2, y + 20, -H * 1.2, y + 20}).Smooth(1),
               Hex(0xf4f6fb), 2.5));
    // The band is slightly wider than the bottom edge of the crown, 1.95 H against 1.9 H, so it
    // covers the seam.
    h.Put(skin, "propHat2", Toon(Shape::Rect(0, y - 4, H * 1.95, 12, 3), Hex(0x1d2b53), 2));
    h.Put(skin, "propHat3",
          Toon(Shape::Poly({-H * 0.9, y - 10, H * 0.9, y - 10, H * 0.6, y - 20, -H * 0.6, y - 20}).Smooth(1),
               Hex(0x111122), 2));
    h.Put(skin, "propHat4", Toon(Shape::Poly(StarPts(0, y + 8, 8)), Gold, 1.5));
}

void Trumpet(Humanoid& h, const std::string& skin) {
    h.Put(skin, "propHandBackR", Toon(Shape::Capsule(-6, 2, 40, 2, 7), Gold, 2));
    // The bell starts at x = 36, inside the tube that reaches past 40, which leaves no gap. Its
    // open end spans y from -12 to 16, exactly the height of the ellipse drawn next.
    h.Put(skin, "propHandR", Toon(Shape::Poly({36, 6, 36, -2, 56, -12, 56, 16}).Smooth(1), Gold, 2));
    h.Put(skin, "propHand2R", Shape::Ellipse(56, 2, 4, 14).Fill(Gold.Shade(-0.45)));
    h.Put(skin, "propHand3R", Toon(Shape::Rect(12, 9, 14, 6, 2), Gold.Shade(-0.1), 1.5));
}

void Mustache(Humanoid& h, const std::string& skin, Rgb color) {
    // Negative because the moustache sits below the origin of its slot. Beard calls this function
    // too, so a change here alters both props.
    const double H = h.HeadR(), y = -h.HeadRy() * 0.36;
    h.Put(skin, "mustache",
          Toon(Shape::Poly({0, y + 2, -H * 0.2, y + 5, -H * 0.5, y - 2, -H * 0.35, y - 3, 0, y - 1, H * 0.35,
                            y - 3, H * 0.5, y - 2, H * 0.2, y + 5})
                   .Smooth(2),
               color, 2));
}

void Headphones(Humanoid& h, const std::string& skin, Rgb color) {
    const double H = h.HeadR(), Hy = h.HeadRy();
    std::vector<double> band;
    // Inclusive bound: 15 points are needed to land on both ends of the half ellipse, from the
    // right ear over the head to the left.
    for (int i = 0; i <= 14; ++i) {
        const double a = Pi * i / 14.0;
        band.push_back(std::cos(a) * H * 1.12);
        // The ends lie at -0.55 Hy, near the centres of the ear cups, and the peak at 0.63 Hy,
        // clear of the head's top at 0.45 Hy.
        band.push_back(-Hy * 0.55 + std::sin(a) * Hy * 1.18);
    }
    h.Put(skin, "propHat", Shape::Line(band, 7, color.Shade(-0.3)));
    h.Put(skin, "propHat2", Toon(Shape::Rect(-H * 1.08, -Hy * 0.6, H * 0.34, H * 0.62, 7), color, 2.5));
    h.Put(skin, "propHat3", Toon(Shape::Rect(H * 1.08, -Hy * 0.6, H * 0.34, H * 0.62, 7), color, 2.5));
    h.Put(skin, "propHat4", Shape::Circle(-H * 1.08, -Hy * 0.6, 4).Fill(Hex(0x7df9ff)));
    h.Put(skin, "propHat5", Shape::Circle(H * 1.08, -Hy * 0.6, 4).Fill(Hex(0x7df9ff)));
}

void RookCap(Humanoid& h, const std::string& skin, Rgb color) {
    const double H = h.HeadR(), y = Top(h);
    // Three battlements at y + 30 with two notches at y + 22, listed in order around the outline.
    // There is no Smooth call, which keeps the corners square.
    h.Put(skin, "propHat",
          Toon(Shape::Poly({-H * 0.9, y - 8,    H * 0.9,   y - 8,    H * 0.75,  y + 16,    H * 0.8,
                            y + 30,   H * 0.5,  y + 30,    H * 0.5,  y + 22,    H * 0.18,  y + 22,
                            H * 0.18, y + 30,   -H * 0.18, y + 30,   -H * 0.18, y + 22,    -H * 0.5,
                            y + 22,   -H * 0.5, y + 30,    -H * 0.8, y + 30,    -H * 0.75, y + 16}),
               color, 2.5));
    h.Put(skin, "propHat2", Shape::Rect(0, y + 8, H * 1.5, 4).Fill(color.Shade(0.4)));
    // The peak sticks out on the positive x side only, so the cap is not symmetric.
    h.Put(skin, "propHat3",
          Toon(Shape::Poly({H * 0.8, y - 8, H * 1.6, y - 12, H * 1.5, y - 4, H * 0.8, y}).Smooth(1),
               color.Shade(-0.2), 2));
}

void Microphone(Humanoid& h, const std::string& skin, const std::string& hand, Rgb color) {
    // Mirrors the lean for the left hand. The hand string is also appended to the slot names, so
    // it has to be "L" or "R".
    const double s = hand == "L" ? -1 : 1;
    h.Put(skin, "propHandBack" + hand, Toon(Shape::Capsule(0, -10, s * 4, 22, 8), Hex(0x2b2b36), 2));
    h.Put(skin, "propHand" + hand, Toon(Shape::Circle(s * 5, 28, 10), Hex(0xc9ced9), 2.5));
    // The mesh line is laid out from the centre of the head, not mirrored: for the left hand it
    // runs from -12 to 2 around x = -5.
    h.Put(skin, "propHand2" + hand, Shape::Line({s * 5 - 7, 28, s * 5 + 7, 28}, 1.6, Hex(0x70778a)));
    h.Put(skin, "propHand3" + hand, Toon(Shape::Rect(s * 4.5, 17, 12, 4, 2), color, 1.5));
}

void Antenna(Humanoid& h, const std::string& skin) {
    const double y = Top(h) + 4;
    h.Put(skin, "propHat", Shape::Line({0, y, 2, y + 16, -2, y + 26}, 3.5, Hex(0x5b6b7a)));
    h.Put(skin, "propHat2",
          Shape::Circle(-2, y + 30, 7).Gradient(Hex(0xfff27a), Hex(0xff6b3d)).Outline(Hex(0x7a2e10), 2));
    // A translucent disc around the bulb, with the same centre and nearly twice its radius, makes
    // the glow.
    h.Put(skin, "propHat3", Shape::Circle(-2, y + 30, 13).Fill(Hex(0xffd24a, 0.25)));
}

void Skateboard(Humanoid& h, const std::string& skin, Rgb deck) {
    h.Put(skin, "propHandBackL", Toon(Shape::Rect(-8, 10, 16, 78, 8), deck, 2.5));
    h.Put(skin, "propHand2L", Shape::Rect(-8, 10, 16, 6).Fill(deck.Shade(0.5)));
    // The deck's left edge is at x = -16, so a wheel centred at -17 shows about half of itself
    // beyond the edge.
    h.Put(skin, "propHand3L", Toon(Shape::Circle(-17, 40, 5), Hex(0xffe066), 1.5));
}

void Tiara(Humanoid& h, const std::string& skin) {
    const double H = h.HeadR(), y = Top(h) - 2;
    h.Put(skin, "propHat",
          Toon(Shape::Poly({-H * 0.6, y, H * 0.6, y, H * 0.5, y + 8, H * 0.25, y + 6, 0, y + 20, -H * 0.25,
                            y + 6, -H * 0.5, y + 8}),
               Hex(0xe6ecff), 2));
    // The gem spans y + 3 to y + 16, which keeps it below the tiara's middle point at y + 20.
    h.Put(skin, "propHat2",
          Toon(Shape::Poly({0, y + 16, 5, y + 9, 0, y + 3, -5, y + 9}), Hex(0xff4fa3), 1.2));
}

void FoxEars(Humanoid& h, const std::string& skin, Rgb fur) {
    const double H = h.HeadR(), Hy = h.HeadRy();
    h.Put(skin, "earsBack",
          Toon(Shape::Poly({-H * 0.95, Hy * 0.45, -H * 0.75, Hy * 1.45, -H * 0.2, Hy * 0.85}).Smooth(1), fur,
               2.5));
    h.Put(skin, "earsBack2",
          Toon(Shape::Poly({H * 0.95, Hy * 0.45, H * 0.75, Hy * 1.45, H * 0.2, Hy * 0.85}).Smooth(1), fur,
               2.5));
    // The inner ears use hat slots, whose heights count from the hat bone, so their y values
    // cannot be compared directly with those of the outer ears above. Move both pairs when
    // changing the ears.
    h.Put(skin, "propHat",
          Shape::Poly({-H * 0.75, Hy * 0.05, -H * 0.68, Hy * 0.7, -H * 0.38, Hy * 0.3}).Fill(Hex(0xffc2c2)));
    h.Put(skin, "propHat2",
          Shape::Poly({H * 0.75, Hy * 0.05, H * 0.68, Hy * 0.7, H * 0.38, Hy * 0.3}).Fill(Hex(0xffc2c2)));
    // Heights in propBack2 include the leg length, as they do in Surfboard.
    const double L = h.GetLook().legLen;
    h.Put(skin, "propBack2",
          Shape::Poly({8, L - 4, 40, L - 20, 62, L + 10, 56, L + 40, 44, L + 28, 30, L + 4})
              .Smooth(2)
              .Colors({fur, fur, fur.Shade(0.1), Hex(0xffffff), Hex(0xffffff), fur})
              .Outline(InkFor(fur), 2.5));
}

void Violin(Humanoid& h, const std::string& skin) {
    std::vector<double> body;
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * Pi * i / 36;
        const double waist =
            1 - 0.25 * std::exp(-std::pow(std::sin(a), 2) * 0 - std::pow(std::cos(a) * 1.2, 2) * 3);
        body.push_back(std::cos(a) * 13 * waist);
        body.push_back(std::sin(a) * 22);
    }
    h.Put(skin, "propHandBackL", Toon(Shape::Poly(body).Place(-10, 26, 25), Hex(0xa0401e), 2.5).Smooth(1));
    h.Put(skin, "propHandL", Toon(Shape::Capsule(-2, 40, 8, 62, 5), Hex(0x2a160c), 1.5));
    h.Put(skin, "propHand2L", Shape::Line({-18, 12, -4, 46}, 1.2, Hex(0xf5e6c8)));
    // The bow stick, held in the right hand and reaching across towards the violin. The hair on
    // the next line is the same segment shifted by (2, -3), so the two stay parallel.
    h.Put(skin, "propHandR", Shape::Line({-4, 0, -54, 34}, 2.5, Hex(0x5a3a22)));
    h.Put(skin, "propHand2R", Shape::Line({-2, -3, -52, 31}, 1.2, Hex(0xf2efe6)));
}

void Cape(Humanoid& h, const std::string& skin, Rgb outside, Rgb inside) {
    const double T = h.GetLook().torsoH, sw = h.GetLook().shoulderW / 2, L = h.GetLook().legLen;
    // The hem flares 22 past each shoulder and its middle hangs a little higher than its corners:
    // with L = 60 the middle is at -37.2 and the corners at -42. The lining colour is at the top
    // of the gradient and the outer colour at the bottom.
    h.Put(skin, "capeBack",
          Shape::Poly({-sw + 2, T + 2, sw - 2, T + 2, sw + 22, -L * 0.7, 0, -L * 0.62, -sw - 22, -L * 0.7})
              .Smooth(2)
              .Gradient(inside, outside)
              .Outline(InkFor(outside), 2.5));
    // Starts and ends on the same shoulder points as the cape, so the two pieces meet.
    h.Put(skin, "collar",
          Toon(Shape::Poly(
                   {-sw + 2, T + 2, -sw - 6, T + 20, -8, T + 4, 8, T + 4, sw + 6, T + 20, sw - 2, T + 2}),
               outside, 2));
}

void StrawHat(Humanoid& h, const std::string& skin) {
    const double H = h.HeadR(), y = Top(h);
    const Rgb straw = Hex(0xf2cf6b);
    h.Put(skin, "propHat", Toon(Shape::Ellipse(0, y - 8, H * 1.75, 11), straw, 2.5));
    h.Put(skin, "propHat2", Toon(Shape::Rect(0, y + 4, H * 1.2, 26, 10), straw, 2.5));
    // The ribbon is a touch wider than the crown, 1.22 H against 1.2 H, so it wraps over both
    // edges.
    h.Put(skin, "propHat3", Shape::Rect(0, y - 3, H * 1.22, 7).Fill(Hex(0xd9453b)));
    h.Put(skin, "propHat4",
          Shape::Line({-H * 1.4, y - 8, -H * 0.4, y - 12, H * 0.6, y - 12, H * 1.5, y - 7}, 1.4,
                      straw.Shade(-0.35)));
}

void StarShades(Humanoid& h, const std::string& skin, Rgb color) {
    const double ex = h.HeadR() * 0.37, r = h.HeadR() * 0.36;
    // An inner ratio of 0.5 gives fatter stars than the default and leaves more lens.
    h.Put(skin, "faceAcc", Toon(Shape::Poly(StarPts(-ex, 0, r, 5, 0.5)), color, 2.2));
    h.Put(skin, "faceAcc2", Toon(Shape::Poly(StarPts(ex, 0, r, 5, 0.5)), color, 2.2));
    // The bridge ends 0.4 r from each star's centre. That is inside the inner radius of 0.5 r, so
    // it always touches both lenses.
    h.Put(skin, "faceAcc3", Shape::Line({-ex + r * 0.4, 2, ex - r * 0.4, 2}, 3, color.Shade(-0.3)));
}

void PlatformBoots(Humanoid& h, const std::string& skin, Rgb color) {
    for (const char* n : {"L", "R"}) {
        // Converted to a string because comparing two char pointers would compare addresses, not
        // letters. The sign pushes each boot outwards.
        const double toe = std::string(n) == "L" ? -1 : 1;
        h.Put(skin, std::string("shoe") + n, Toon(Shape::Rect(toe * 4, -1, 28, 20, 6), color));
        h.Put(skin, std::string("shoeTrim") + n, Shape::Rect(toe * 4, -7, 28, 6, 2).Fill(Hex(0xfff3a0)));
    }
}

void Surfboard(Humanoid& h, const std::string& skin, Rgb color) {
    const double T = h.GetLook().torsoH;
    h.Put(skin, "propBack",
          Toon(Shape::Ellipse(0, 0, 20, 92), color, 3).Place(-h.GetLook().shoulderW * 0.7, T * 0.5, -12));
    // The same tilt and nearly the same spot as the board, but in a slot whose origin is lower by
    // the leg length, which is why legLen is added. Change both placements together or the stripe
    // slides off the board.
    h.Put(skin, "propBack2",
          Shape::Rect(0, 0, 4, 170)
              .Fill(Hex(0xffffff, 0.8))
              .Place(-h.GetLook().shoulderW * 0.7 - 2, T * 0.5 + h.GetLook().legLen, -12));
}

void WitchHat(Humanoid& h, const std::string& skin, Rgb color, Rgb circuit) {
    const double H = h.HeadR(), y = Top(h);
    h.Put(skin, "propHat", Toon(Shape::Ellipse(0, y - 8, H * 1.65, 10), color.Shade(-0.1), 2.5));
    // The upper points lean towards positive x and the tip lies at 0.9 H, which gives the bent
    // cone.
    h.Put(skin, "propHat2",
          Toon(Shape::Poly(
                   {-H * 0.8, y - 6, H * 0.8, y - 6, H * 0.2, y + 50, H * 0.9, y + 66, -H * 0.1, y + 56})
                   .Smooth(1),
               color, 2.5));
    h.Put(skin, "propHat3",
          Shape::Line({-H * 0.5, y + 2, -H * 0.2, y + 14, H * 0.15, y + 14, H * 0.1, y + 32}, 2, circuit));
    // Caps the end of the circuit line at y + 32, like a solder point.
    h.Put(skin, "propHat4", Shape::Circle(H * 0.1, y + 34, 3).Fill(circuit));
    h.Put(skin, "propHat5", Shape::Rect(0, y - 1, H * 1.5, 6).Fill(circuit.Alpha(0.85)));
}

void Lantern(Humanoid& h, const std::string& skin) {
    // The lantern hangs below the hand, hence the negative heights. The glow shares the centre of
    // the body, and the lid starts at -13, exactly where the body ends.
    h.Put(skin, "propHandBackL", Shape::Circle(0, -26, 30).Fill(Hex(0xffd76a, 0.22)));
    h.Put(skin, "propHandL", Toon(Shape::Rect(0, -26, 20, 26, 4), Hex(0xffe9a0), 2.5));
    h.Put(skin, "propHand2L", Toon(Shape::Poly({-12, -13, 12, -13, 6, -6, -6, -6}), Hex(0x3c3c48), 2));
    h.Put(skin, "propHand3L", Shape::Ellipse(0, -27, 4, 7).Gradient(Hex(0xffffff), Hex(0xff9a2e)));
}

void Beard(Humanoid& h, const std::string& skin, Rgb color) {
    const double H = h.HeadR(), Hy = h.HeadRy();
    std::vector<double> b;
    for (int i = 0; i <= 16; ++i) {
        // Walks the lower half of an ellipse from left to right.
        const double a = Pi + Pi * i / 16.0;
        // A ripple of up to 8 percent roughens the edge. It depends only on i, so every run draws
        // the same beard.
        const double r = 1 + 0.08 * std::cos(i * 1.7);
        b.push_back(std::cos(a) * H * 0.95 * r);
        b.push_back(-Hy * 0.25 + std::sin(a) * Hy * 1.05 * r);
    }
    // Closes the outline along the top, going back from right to left. The arc ended on the right,
    // so the reverse order would make the outline cross itself.
    b.insert(b.end(), {H * 0.7, -Hy * 0.1, H * 0.3, -Hy * 0.35, -H * 0.3, -Hy * 0.35, -H * 0.7, -Hy * 0.1});
    h.Put(skin, "beard", Toon(Shape::Poly(b).Smooth(1), color, 2.5));
    // A beard brings its own moustache and thereby fills the mustache slot as well.
    Mustache(h, skin, color.Shade(-0.05));
}

void RangerHat(Humanoid& h, const std::string& skin, Rgb color) {
    const double H = h.HeadR(), y = Top(h);
    h.Put(skin, "propHat", Toon(Shape::Ellipse(0, y - 7, H * 1.7, 9), color.Shade(-0.05), 2.5));
    // The dip to y + 22 on both sides of the y + 28 centre forms the pinched crown.
    h.Put(skin, "propHat2",
          Toon(Shape::Poly({-H * 0.85, y - 6, H * 0.85, y - 6, H * 0.55, y + 26, H * 0.15, y + 22, 0, y + 28,
                            -H * 0.15, y + 22, -H * 0.55, y + 26})
                   .Smooth(1),
               color, 2.5));
    h.Put(skin, "propHat3", Shape::Rect(0, y - 1, H * 1.66, 6).Fill(Hex(0x5a3a1e)));
    h.Put(skin, "propHat4",
          Toon(Shape::Poly({H * 0.5, y + 2, H * 0.85, y + 18, H * 0.95, y + 3}), Hex(0x6fbf4a), 1.5));
}

void FeatherPen(Humanoid& h, const std::string& skin, Rgb color) {
    h.Put(skin, "propHandR",
          Shape::Poly({0, -8, 6, 10, 10, 34, 6, 56, 0, 40, -3, 16})
              .Smooth(2)
              .Gradient(color.Shade(0.4), color)
              .Outline(InkFor(color), 2));
    // The shaft begins at y = -12, below the vane's lowest point at -8, which leaves a bare
    // writing end.
    h.Put(skin, "propHand2R", Shape::Line({1, -12, 3, 20, 5, 50}, 1.6, color.Shade(-0.5)));
}

void Telescope(Humanoid& h, const std::string& skin) {
    // All three pieces are laid out upright and given the same Place call, so they tilt as one.
    // The ring at y = 58 to 66 ends level with the tube.
    h.Put(skin, "propHandBackL",
          Toon(Shape::Poly({-4, -6, 4, -6, 10, 66, -10, 66}).Place(-6, 0, 18), Hex(0xc08a3e), 2.5));
    h.Put(skin, "propHandL", Toon(Shape::Rect(0, 62, 24, 8, 3).Place(-6, 0, 18), Hex(0x3a2a5a), 2));
    h.Put(skin, "propHand2L", Toon(Shape::Rect(0, 20, 12, 5, 2).Place(-6, 0, 18), Gold, 1.5));
}

void StarryShawl(Humanoid& h, const std::string& skin, Rgb color) {
    const double T = h.GetLook().torsoH, sw = h.GetLook().shoulderW / 2;
    h.Put(skin, "propFront",
          Shape::Poly({-sw - 6, T + 2, sw + 6, T + 2, sw + 10, T * 0.5, 0, T * 0.2, -sw - 10, T * 0.5})
              .Smooth(2)
              .Gradient(color.Shade(0.15), color.Shade(-0.25))
              .Outline(InkFor(color), 2.5));
    h.Put(skin, "propFront2", Shape::Poly(StarPts(-sw * 0.5, T * 0.62, 6)).Fill(Gold));
    h.Put(skin, "propFront3", Shape::Poly(StarPts(sw * 0.45, T * 0.7, 4.5)).Fill(Hex(0xfff4c2)));
    // The third star goes into the pet slot, which Bird also uses for its body.
    h.Put(skin, "pet", Shape::Poly(StarPts(0, T * 0.38, 5)).Fill(Gold));
}

void Wrench(Humanoid& h, const std::string& skin) {
    const Rgb steel = Hex(0xb8c4d0);
    h.Put(skin, "propHandBackR", Toon(Shape::Capsule(0, -10, 6, 40, 8), steel, 2));
    h.Put(
        skin, "propHandR",
        Toon(Shape::Poly({0, 38, 16, 42, 18, 56, 10, 58, 9, 49, 3, 48, 0, 58, -6, 54}).Smooth(1), steel, 2));
}

void Goggles(Humanoid& h, const std::string& skin, Rgb lens) {
    // Lowered by 10 from the head's top, so the goggles rest on the forehead.
    const double H = h.HeadR(), y = Top(h) - 10;
    h.Put(skin, "propHat", Shape::Rect(0, y, H * 2.05, 8, 3).Fill(Hex(0x4a3424)));
    h.Put(skin, "propHat2", Toon(Shape::Circle(-H * 0.38, y + 2, 11), Hex(0xb08a4a), 2.5));
    h.Put(skin, "propHat3", Toon(Shape::Circle(H * 0.38, y + 2, 11), Hex(0xb08a4a), 2.5));
    // A radius of 7.5 inside the 11 of the frame leaves a rim 3.5 wide.
    h.Put(skin, "propHat4", Shape::Circle(-H * 0.38, y + 2, 7.5).Gradient(lens.Shade(0.5), lens));
    h.Put(skin, "propHat5", Shape::Circle(H * 0.38, y + 2, 7.5).Gradient(lens.Shade(0.5), lens));
}

void Binoculars(Humanoid& h, const std::string& skin) {
    const double T = h.GetLook().torsoH;
    // The strap ends at 0.45 T, behind the upper part of the barrels for usual torso heights, so
    // its lower ends are not seen hanging free.
    h.Put(skin, "propFront",
          Shape::Line({-14, T + 2, -9, T * 0.45, 9, T * 0.45, 14, T + 2}, 2.2, Hex(0x3a2a1a)));
    h.Put(skin, "propFront2", Toon(Shape::Rect(-8, T * 0.38, 13, 22, 4), Hex(0x3d4a3a), 2));
    h.Put(skin, "propFront3", Toon(Shape::Rect(8, T * 0.38, 13, 22, 4), Hex(0x3d4a3a), 2));
}

void Bird(Humanoid& h, const std::string& skin, Rgb color) {
    // Perches just inside the shoulder on the positive x side; the body's lowest point is then 3
    // above the torso height.
    const double T = h.GetLook().torsoH, x = h.GetLook().shoulderW / 2 - 2;
    h.Put(skin, "pet", Toon(Shape::Ellipse(x, T + 12, 11, 9), color, 2));
    h.Put(skin, "pet2", Toon(Shape::Circle(x + 7, T + 20, 6.5), color, 2));
    h.Put(
        skin, "pet3",
        Shape::Poly({x + 12, T + 21, x + 19, T + 19, x + 12, T + 17}).Fill(Hex(0xffa52a)).Outline(Ink, 1.2));
}

void Rose(Humanoid& h, const std::string& skin) {
    h.Put(skin, "propHandBackR", Shape::Line({0, -6, 2, 20, 0, 34}, 3, Hex(0x2f7a3a)));
    std::vector<double> f;
    for (int k = 0; k < 30; ++k) {
        // Six shallow lobes of five samples each, with a radius between 10 and about 7.3. The
        // flower is centred at y = 40, so it covers the end of the stem at 34.
        const double a = 2 * Pi * k / 30, r = 10 * (0.85 + 0.15 * std::cos(6 * a));
        f.push_back(std::cos(a) * r);
        f.push_back(40 + std::sin(a) * r);
    }
    h.Put(skin, "propHandR", Toon(Shape::Poly(f), Hex(0xe0213f), 2));
    h.Put(skin, "propHand2R", Shape::Line({-4, 42, 2, 44, 4, 38, -1, 36}, 1.8, Hex(0x8a0f22)));
    h.Put(skin, "propHand3R", Toon(Shape::Ellipse(5, 14, 7, 3.5).Place(0, 0, 30), Hex(0x3f9a4a), 1.2));
}

void Holster(Humanoid& h, const std::string& skin, Rgb leather) {
    const double hw = h.GetLook().hipW / 2;
    h.Put(skin, "belt", Toon(Shape::Rect(0, 1, hw * 2 + 6, 7, 2), leather, 1.8));
    // The pouch hangs from the belt at one hip only, starting 2 inside the hip's edge.
    h.Put(skin, "belt2",
          Toon(Shape::Poly({hw - 2, 4, hw + 12, 4, hw + 9, -24, hw + 1, -24}).Smooth(1), leather.Shade(-0.1),
               2));
}

void PomPoms(Humanoid& h, const std::string& skin, Rgb color) {
    for (const char* n : {"L", "R"}) {
        std::vector<double> p;
        for (int k = 0; k < 28; ++k) {
            // Alternates radii of 15 and 12.3, which makes 14 spikes. The point count must stay
            // even, or two equal radii would meet where the outline closes.
            const double a = 2 * Pi * k / 28, r = 15 * (0.82 + 0.18 * ((k % 2) ? 1 : 0));
            p.push_back(std::cos(a) * r);
            p.push_back(std::sin(a) * r);
        }
        h.Put(skin, std::string("propHand") + n, Toon(Shape::Poly(p), color, 2));
    }
}

void BoxingGloves(Humanoid& h, const std::string& skin, Rgb color) {
    for (const char* n : {"L", "R"}) {
        h.Put(skin, std::string("glove") + n, Toon(Shape::Ellipse(0, -2, 15, 14), color, 2.5));
        // The white cuff covers y from 6 to 12, the top of the glove. It occupies the plain
        // propHand slots, so a glove and another prop in the same hand would meet there.
        h.Put(skin, std::string("propHand") + n, Shape::Rect(0, 9, 20, 6, 3).Fill(Hex(0xffffff)));
    }
}

} // namespace artgen::props
