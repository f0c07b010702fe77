/*
 * Draws what a figure wears in one skin, as shapes put into named slots. Clothes covers the
 * garments: top, pattern, sleeves, legs, shoes and skirt, with sizes derived from the look's
 * torso, hip, shoulder and limb measures. Extras adds accessories chosen by bit flags. Several
 * branches put into the same slot, so the order of the blocks decides which shape is put last;
 * Build runs Extras after Clothes for the same skin.
 */
#include "tools/artgen/Humanoid.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Returns a flat x, y list of points * 2 corners that alternate between radius r and r * inner.
// The default turn of 90 makes the first tip point up. With r 6 and 5 points, corners are 36
// degrees apart: the first lies 6 above the centre, the next sits at 126 degrees with radius 2.7.
std::vector<double> Star(double cx, double cy, double r, int points, double inner = 0.45, double turn = 90) {
    std::vector<double> out;
    for (int i = 0; i < points * 2; ++i) {
        const double a = (turn + i * 180.0 / points) * Pi / 180.0, k = (i % 2) ? r * inner : r;
        out.push_back(cx + std::cos(a) * k);
        out.push_back(cy + std::sin(a) * k);
    }
    return out;
}

} // namespace

void Humanoid::Clothes(const std::string& skin, const Outfit& o) {
    const double T = look.torsoH, hw = look.hipW / 2, sw = look.shoulderW / 2, t = look.limb, L = look.legLen;
    const double H = look.headR;
    const Rgb top = o.topColor, trim = o.trimColor;
    // Follows the bare torso's outline from Body. lowY sets the hem and grow widens the sides,
    // while the neck edge stays at T + 3, one unit above the body's, so that skin does not show
    // over the cloth.
    auto torsoShape = [&](double lowY, double grow) {
        return Shape::Poly({-hw - grow, lowY, hw + grow, lowY, sw + 1 + grow, T - 6, sw - 8, T + 3, -(sw - 8),
                            T + 3, -sw - 1 - grow, T - 6})
            .Smooth(2);
    };
    // Half the torso's width at height y, going linearly from the hip to the shoulder. With hw 20,
    // sw 30 and T 60, y = 30 gives 25.
    auto widthAt = [&](double y) { return hw + (sw - hw) * y / T; };
    // Sleeves: 0 none, 1 short, 2 long.
    int sleeves = 1;
    // Set for tops that include a skirt, which is then drawn whatever the bottom style is.
    bool bodice = false;
    // Puts the base shape of the top. The chain of ifs below refines the styles that need details
    // or other sleeves; Tank and Gown match none of its branches and are finished here.
    switch (o.top) {
    case TopStyle::Tank:
        Put(skin, "top",
            Toon(Shape::Poly({-hw - 1, -6, hw + 1, -6, sw - 4, T - 14, sw - 16, T - 6, -(sw - 16), T - 6,
                              -(sw - 4), T - 14})
                     .Smooth(2),
                 top));
        Put(skin, "topDetail1",
            Shape::Capsule(-(sw - 9), T - 12, -(sw - 12), T + 1, 5).Fill(top.Shade(-0.1)));
        Put(skin, "topDetail2", Shape::Capsule(sw - 9, T - 12, sw - 12, T + 1, 5).Fill(top.Shade(-0.1)));
        sleeves = 0;
        break;
    case TopStyle::Gown:
        Put(skin, "top",
            Toon(Shape::Poly({-hw, -4, hw, -4, sw - 2, T - 12, sw - 10, T - 6, 0, T - 12, -(sw - 10), T - 6,
                              -(sw - 2), T - 12})
                     .Smooth(1),
                 top));
        sleeves = 0;
        bodice = true;
        break;
    case TopStyle::Dress:
        Put(skin, "top", Toon(torsoShape(-6, 0), top));
        Put(skin, "topDetail1", Shape::Rect(0, 2, hw * 2 + 2, 6, 3).Fill(trim));
        bodice = true;
        break;
    default:
        Put(skin, "top", Toon(torsoShape(o.top == TopStyle::Robe ? -10 : -8, 1), top));
    }
    if (o.top == TopStyle::Hoodie) {
        Put(skin, "hoodBack", Toon(Shape::Ellipse(0, -4, H * 0.9, H * 0.42), top.Shade(-0.15)));
        Put(skin, "topDetail1", Toon(Shape::Rect(0, T * 0.22, hw * 1.1, T * 0.24, 6), top.Shade(-0.08), 2));
        Put(skin, "topDetail2", Shape::Line({-6, T, -7, T - 20}, 2.5, trim));
        Put(skin, "topDetail3", Shape::Line({6, T, 7, T - 20}, 2.5, trim));
        sleeves = 2;
    } else if (o.top == TopStyle::Jacket || o.top == TopStyle::Suit || o.top == TopStyle::Vest ||
               o.top == TopStyle::Robe) {
        // An open front: the shirt shows between two panels.
        Put(skin, "top", Toon(torsoShape(-8, 1), trim));
        const double low = o.top == TopStyle::Robe ? -12 : -9;
        // The panels stop 5 units either side of the middle at the hem, close to 4, then open to
        // 11 at the neck, which leaves a V of the trim colour. The base was put in trim just above
        // for this reason, so topColor means the jacket and trimColor the shirt.
        Put(skin, "topDetail1",
            Toon(Shape::Poly(
                     {-hw - 2, low, -5, low, -4, T * 0.45, -11, T + 3, -(sw - 6), T + 3, -sw - 2, T - 6})
                     .Smooth(1),
                 top));
        Put(skin, "topDetail2",
            Toon(Shape::Poly({hw + 2, low, 5, low, 4, T * 0.45, 11, T + 3, sw - 6, T + 3, sw + 2, T - 6})
                     .Smooth(1),
                 top));
        Put(skin, "collar", Shape::Poly({-12, T + 3, -4, T * 0.45, -14, T * 0.7}).Fill(top.Shade(-0.25)));
        sleeves = o.top == TopStyle::Vest ? 1 : 2;
        if (o.top == TopStyle::Robe) {
            // The robe's lower half uses the same two slots as the skirt block near the end of
            // this method, which puts into them afterwards if the bottom is also a skirt.
            Put(skin, "skirt",
                Toon(Shape::Poly({-hw - 2, 6, -4, 6, -6, -L * 0.55, -hw - 14, -L * 0.5}).Smooth(1), top));
            Put(skin, "skirtDetail",
                Toon(Shape::Poly({hw + 2, 6, 4, 6, 6, -L * 0.55, hw + 14, -L * 0.5}).Smooth(1), top));
        }
    } else if (o.top == TopStyle::Sweater) {
        Put(skin, "topDetail1", Toon(Shape::Rect(0, -4, hw * 2 + 4, 9, 4), trim, 2));
        Put(skin, "collar", Toon(Shape::Rect(0, T + 2, H * 0.6, 10, 5), trim, 2));
        sleeves = 2;
    } else if (o.top == TopStyle::Overalls) {
        Put(skin, "top", Toon(torsoShape(-8, 1), trim));
        // Colours swap roles for overalls: topColor is the bib, the straps and the trousers,
        // trimColor the shirt beneath. The sleeve and leg code below repeats this choice and must
        // agree with it.
        Put(skin, "topDetail1", Toon(Shape::Rect(0, T * 0.28, hw * 1.3, T * 0.42, 5), top, 2));
        Put(skin, "topDetail2",
            Shape::Capsule(-hw * 0.55, T * 0.45, -sw * 0.6, T + 1, 6).Fill(top.Shade(-0.05)));
        Put(skin, "topDetail3",
            Shape::Capsule(hw * 0.55, T * 0.45, sw * 0.6, T + 1, 6).Fill(top.Shade(-0.05)));
    } else if (o.top == TopStyle::Armor) {
        Put(skin, "topDetail1",
            Shape::Poly({-hw * 0.5, T * 0.3, -hw * 0.2, T * 0.85, 0, T * 0.4}).Fill(Hex(0xffffff, 0.35)));
        Put(skin, "collar", Toon(Shape::Rect(0, T + 2, H * 0.7, 8, 3), trim, 2));
        sleeves = 2;
    } else if (o.top == TopStyle::Tee || o.top == TopStyle::Dress) {
        // Traces the lower half of an ellipse from the left, through (0, T - 5) at i = 5, to the
        // right. Filled in a skin shade, it reads as a neck opening with a trim edge.
        std::vector<double> neck;
        for (int i = 0; i <= 10; ++i) {
            const double a = Pi + Pi * i / 10.0;
            neck.push_back(std::cos(a) * 11);
            neck.push_back(T + 3 + std::sin(a) * 8);
        }
        Put(skin, "collar", Shape::Poly(neck).Fill(look.skin.Shade(-0.05)).Outline(trim, 2.5));
    }
    // Pattern on the top, kept inside the torso's outline.
    for (int i = 0; i < 6 && o.pattern != Pattern::None; ++i) {
        const std::string slot = "pattern" + std::to_string(i + 1);
        const double y = T * (0.12 + 0.15 * i);
        const double w = widthAt(y) - 4;
        const Rgb pc = o.patternColor;
        // A fixed scatter, so the same look gives the same picture. The x factor runs -2, 0, 2,
        // -1, 1, -2 over the six passes and py alternates between 0.15 T and 0.57 T, so no two
        // shapes coincide. The largest offset is 0.64 w, which keeps shapes off the sides.
        const double px = ((i * 37) % 5 - 2) * w * 0.32, py = T * (0.15 + 0.14 * ((i * 3) % 6));
        switch (o.pattern) {
        case Pattern::Stripes:
            if (i < 4) {
                // The width is taken at the stripe's own height, not at y, since stripes are
                // spaced by 0.22 T. Taking off 3 per side leaves a margin at the edge.
                Put(skin, slot,
                    Shape::Rect(0, T * (0.12 + 0.22 * i), (widthAt(T * (0.12 + 0.22 * i)) - 3) * 2, 5)
                        .Fill(pc));
            }
            break;
        case Pattern::Dots:
            Put(skin, slot, Shape::Circle(px, py, 3.5).Fill(pc));
            break;
        case Pattern::Stars:
            if (i < 3) {
                // Three stars climb from lower left to upper right, at 0.25, 0.5 and 0.75 T, the
                // middle one larger: radius 8 against 6.
                Put(skin, slot,
                    Shape::Poly(Star(((i % 3) - 1) * w * 0.5, T * (0.25 + 0.25 * i), 6 + (i % 2) * 2, 5))
                        .Fill(pc));
            }
            break;
        case Pattern::Sparkle:
            Put(skin, slot, Shape::Poly(Star(px, py, 4 + (i % 3), 4, 0.3)).Fill(pc));
            break;
        case Pattern::Flowers:
            if (i < 4) {
                std::vector<double> f;
                // Five petals from 20 samples, four per petal: the radius runs 6, 4.5, 3, 4.5 and
                // repeats. A sample count that is not a multiple of 5 would make the petals
                // uneven.
                for (int k = 0; k < 20; ++k) {
                    const double a = 2 * Pi * k / 20, r = 6 * (0.75 + 0.25 * std::cos(5 * a));
                    f.push_back(px + std::cos(a) * r);
                    f.push_back(py + std::sin(a) * r);
                }
                Put(skin, slot, Shape::Poly(f).Fill(pc).Outline(pc.Shade(-0.4), 1.2));
            }
            break;
        case Pattern::Circuit:
            if (i < 4) {
                // Even passes start on the left and odd ones on the right; the trace runs inwards,
                // then bends up by 8.
                const double x0 = (i % 2 ? 1 : -1) * w * 0.6, y0 = T * (0.2 + 0.18 * i);
                Put(skin, slot, Shape::Line({x0, y0, x0 * 0.5, y0, x0 * 0.3, y0 + 8}, 2, pc));
            }
            break;
        case Pattern::Check:
            // The first three passes are upright bars from 0 to 0.9 T; the last three cross them
            // at 0.2, 0.45 and 0.7 T.
            if (i < 3) {
                Put(skin, slot, Shape::Rect((i - 1) * w * 0.55, T * 0.45, 5, T * 0.9).Fill(pc));
            } else {
                Put(skin, slot, Shape::Rect(0, T * (0.2 + 0.25 * (i - 3)), w * 2 - 2, 5).Fill(pc));
            }
            break;
        case Pattern::None:
            break;
        }
        (void)y;
    }
    // Sleeves follow the arm bones, a little wider than the arm.
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
        const Rgb sc = o.top == TopStyle::Overalls ? trim : top;
        if (sleeves >= 1) {
            // A short sleeve covers 55% of the upper arm. Long ones need a second piece on the
            // lower arm bone so that the elbow can bend; it stops 3 units before the wrist.
            const double len = sleeves == 2 ? UpperArm() : UpperArm() * 0.55;
            Put(skin, "sleeveUpper" + s, Toon(Shape::Capsule(0, 0, len, 0, t + 5), sc));
        }
        if (sleeves == 2) {
            Put(skin, "sleeveLower" + s, Toon(Shape::Capsule(0, 0, LowerArm() - 3, 0, t + 4), sc));
        }
    }
    // Legs.
    const Rgb bc = o.bottom == BottomStyle::None ? top : o.bottomColor;
    // Overalls take precedence over the bottom style: hips and full-length legs are drawn in the
    // top's colour even if the outfit also names shorts.
    if (o.top == TopStyle::Overalls) {
        Put(skin, "hipCloth", Toon(Shape::Rect(0, -4, hw * 2 + 4, 18, 5), top));
    } else if (o.bottom == BottomStyle::Pants || o.bottom == BottomStyle::Shorts) {
        Put(skin, "hipCloth", Toon(Shape::Rect(0, -4, hw * 2 + 4, 18, 5), bc));
    }
    for (const char* n : {"L", "R"}) {
        const std::string s = n;
        const Rgb legColor = o.top == TopStyle::Overalls ? top : bc;
        if (o.bottom == BottomStyle::Pants || o.top == TopStyle::Overalls) {
            Put(skin, "pantThigh" + s, Toon(Shape::Capsule(0, 0, Thigh(), 0, t + 6), legColor));
            Put(skin, "pantShin" + s, Toon(Shape::Capsule(0, 0, Shin() - 2, 0, t + 5), legColor));
        } else if (o.bottom == BottomStyle::Shorts) {
            Put(skin, "pantThigh" + s, Toon(Shape::Capsule(0, 0, Thigh() * 0.6, 0, t + 7), bc));
        }
        // Boots start 35% of the way down the shin and are drawn as well as the shoe, not in place
        // of it.
        if (o.extras & Boots) {
            Put(skin, "boot" + s, Toon(Shape::Capsule(Shin() * 0.35, 0, Shin(), 0, t + 6), o.shoeColor));
        }
        // Moves the shoe 5 units outwards, so the feet point away from each other.
        const double toe = s == "L" ? -1 : 1;
        // The foot bone is turned upright, so shoes are drawn in screen directions.
        Put(skin, "shoe" + s, Toon(Shape::Ellipse(toe * 5, 1, 14, 8.5), o.shoeColor));
        Put(skin, "shoeTrim" + s, Shape::Rect(toe * 5, -5, 24, 3.5, 1.7).Fill(o.shoeColor.Shade(0.55)));
    }
    // Skirts flare from the hip; a dress's skirt matches its top.
    const bool skirt = o.bottom == BottomStyle::Skirt || o.bottom == BottomStyle::LongSkirt || bodice;
    if (skirt) {
        const bool isLong = o.bottom == BottomStyle::LongSkirt || o.top == TopStyle::Gown;
        // Long skirts end 12 units short of the full leg length: with legLen 100 the hem is at
        // -88, against -42 for a short one. A gown is long whatever the bottom style.
        const double low = isLong ? -L + 12 : -L * 0.42, flare = isLong ? 1.55 : 1.5;
        const Rgb kc = (o.bottom == BottomStyle::Skirt || o.bottom == BottomStyle::LongSkirt) ? bc : top;
        std::vector<double> pts = {-hw - 1, 6, hw + 1, 6};
        // The waist was listed left to right, so the hem must run right to left to close the
        // outline without crossing itself. Odd points sit 5 units higher than even ones, which
        // gives a wavy edge.
        for (int i = 0; i <= 8; ++i) {
            const double tt = i / 8.0;
            pts.push_back(hw * flare * (1 - 2 * tt));
            pts.push_back(low + ((i % 2) ? 3 : -2));
        }
        Put(skin, "skirt",
            Shape::Poly(pts).Gradient(kc.Shade(0.12), kc.Shade(-0.22)).Outline(InkFor(kc), 2.5).Smooth(1));
        Put(skin, "skirtDetail",
            Shape::Line({-hw * 0.4, 0, -hw * 0.6, low + 6}, 2, kc.Shade(-0.3).Alpha(0.6)));
    }
}

// Flags are tested independently, so an outfit can combine them. Scarf, necklace, bowtie, tie and
// shawl share "neckAcc"; cap, beanie and crown share "hat"; headband, bow and flower share
// "hairAcc"; both kinds of glasses share "faceAcc". Within such a group the later block puts last.
void Humanoid::Extras(const std::string& skin, const Outfit& o) {
    const double H = look.headR, Hy = HeadRy(), T = look.torsoH, t = look.limb, hw = look.hipW / 2;
    const Rgb c = o.extraColor;
    const double hatBase = -Hy * 0.55; // head centre, seen from the hat bone
    if (o.extras & Scarf) {
        Put(skin, "neckAcc", Toon(Shape::Rect(0, -4, H * 0.95, 13, 6.5), c));
        Put(skin, "neckAcc2", Toon(Shape::Poly({6, -6, 16, -8, 20, -34, 10, -32}).Smooth(1), c.Shade(-0.08)));
    }
    if (o.extras & Necklace) {
        Put(skin, "neckAcc", Shape::Line({-10, -2, -6, -10, 0, -13, 6, -10, 10, -2}, 2, c).Smooth(1));
        Put(skin, "neckAcc2", Toon(Shape::Circle(0, -14, 4), c, 1.5));
    }
    if (o.extras & Bowtie) {
        Put(skin, "neckAcc",
            Toon(Shape::Poly({-12, -2, -12, -14, 0, -9, 12, -14, 12, -2, 0, -6}).Smooth(1), c, 2));
    }
    if (o.extras & Tie) {
        Put(skin, "neckAcc",
            Toon(Shape::Poly({-4, -4, 4, -4, 6, -T * 0.55, 0, -T * 0.62, -6, -T * 0.55}), c, 2));
    }
    if (o.extras & Belt) {
        Put(skin, "belt", Toon(Shape::Rect(0, 2, hw * 2 + 6, 7, 2), c, 1.8));
        Put(skin, "belt2", Shape::Rect(0, 2, 10, 9, 2).Fill(Hex(0xffd54a)).Outline(Hex(0x6b4a00), 1.5));
    }
    if (o.extras & Glasses) {
        // The bridge joins the inner edges of the lenses. With headR 50 they are centred at 18.5
        // either side with radius 12, so it spans -6.5 to 6.5.
        const double ex = H * 0.37, r = H * 0.24;
        Put(skin, "faceAcc", Shape::Circle(-ex, 0, r).Fill(Hex(0xffffff, 0.15)).Outline(c, 3));
        Put(skin, "faceAcc2", Shape::Circle(ex, 0, r).Fill(Hex(0xffffff, 0.15)).Outline(c, 3));
        Put(skin, "faceAcc3", Shape::Line({-ex + r, 2, ex - r, 2}, 3, c));
    }
    if (o.extras & Sunglasses) {
        const double ex = H * 0.37, r = H * 0.27;
        Put(skin, "faceAcc",
            Shape::Poly({-ex - r, r * 0.6,  -ex + r,       r * 0.6,  -2,     r * 0.2,  2, r * 0.2,
                         ex + r,  r * 0.6,  ex - r * 0.2,  -r * 0.8, ex - r, -r * 0.8, 0, -r * 0.1,
                         -ex + r, -r * 0.8, -ex + r * 0.2, -r * 0.8})
                .Smooth(1)
                .Gradient(c.Shade(0.1), c.Shade(-0.5))
                .Outline(Hex(0x111111), 2));
        Put(skin, "faceAcc2", Shape::Line({-ex - r * 0.5, r * 0.2, -ex, r * 0.45}, 2.5, Hex(0xffffff, 0.7)));
    }
    if (o.extras & Cap) {
        // A half ellipse from right to left. It starts 0.3 Hy above the head's centre and peaks at
        // 1.15 Hy, where the button of "hat3" sits, so the two heights must change together.
        std::vector<double> dome;
        for (int i = 0; i <= 16; ++i) {
            const double a = Pi * i / 16.0;
            dome.push_back(std::cos(a) * H * 1.08);
            dome.push_back(hatBase + Hy * 0.3 + std::sin(a) * Hy * 0.85);
        }
        Put(skin, "hat", Toon(Shape::Poly(dome), c, 2.8));
        // The brim reaches 1.75 H on the right but only 1.1 H on the left, so the cap faces right.
        Put(skin, "hat2",
            Toon(
                Shape::Poly({-H * 1.1, hatBase + Hy * 0.3, H * 1.1, hatBase + Hy * 0.3, H * 1.75,
                             hatBase + Hy * 0.18, H * 1.1, hatBase + Hy * 0.1, -H * 1.1, hatBase + Hy * 0.16})
                    .Smooth(1),
                c.Shade(-0.15), 2.5));
        Put(skin, "hat3", Toon(Shape::Circle(0, hatBase + Hy * 1.15, 4), c.Shade(0.3), 1.5));
    }
    if (o.extras & Beanie) {
        std::vector<double> dome;
        for (int i = 0; i <= 16; ++i) {
            const double a = Pi * i / 16.0;
            dome.push_back(std::cos(a) * H * 1.1);
            dome.push_back(hatBase + Hy * 0.35 + std::sin(a) * Hy * 0.9);
        }
        Put(skin, "hat", Toon(Shape::Poly(dome), c, 2.8));
        Put(skin, "hat2", Toon(Shape::Rect(0, hatBase + Hy * 0.38, H * 2.3, 14, 6), c.Shade(-0.15), 2.5));
        Put(skin, "hat3", Toon(Shape::Circle(0, hatBase + Hy * 1.28, 9), o.trimColor, 2));
    }
    if (o.extras & Crown) {
        // The crown is drawn around its own origin and then placed 0.4 Hy above the hat bone,
        // which is 0.95 Hy above the head's centre. The jewel repeats that offset.
        Put(skin, "hat",
            Toon(Shape::Poly({-H * 0.45, 0, H * 0.45, 0, H * 0.55, 18, H * 0.25, 8, 0, 24, -H * 0.25, 8,
                              -H * 0.55, 18}),
                 Hex(0xffcc33), 2)
                .Place(0, Hy * 0.4));
        Put(skin, "hat2", Toon(Shape::Circle(0, Hy * 0.4 + 8, 3.5), c, 1.2));
    }
    if (o.extras & Headband) {
        std::vector<double> band;
        for (int i = 0; i <= 12; ++i) {
            // Runs from 9 to 171 degrees as an open line, so the ends stop short of level at the
            // sides of the head.
            const double a = Pi * (0.05 + 0.9 * i / 12.0);
            band.push_back(std::cos(a) * H * 1.02);
            band.push_back(std::sin(a) * Hy * 0.9 + Hy * 0.05);
        }
        Put(skin, "hairAcc", Shape::Line(band, 7, c));
    }
    if (o.extras & HairBow) {
        // The bow is modelled around the origin, then moved and tilted by Place. The knot uses the
        // same centre directly and must move with it.
        Put(skin, "hairAcc",
            Toon(Shape::Poly({0, 2, -16, 12, -18, -8, 0, -2, 18, -8, 16, 12}).Smooth(1), c, 2)
                .Place(H * 0.62, Hy * 0.78, -15));
        Put(skin, "hairAcc2", Toon(Shape::Circle(H * 0.62, Hy * 0.78, 4.5), c.Shade(-0.1), 1.5));
    }
    if (o.extras & HairFlower) {
        std::vector<double> f;
        // Five samples per petal, with tips 11 units from the centre. The flower's middle repeats
        // the centre (-0.72 H, 0.62 Hy).
        for (int k = 0; k < 25; ++k) {
            const double a = 2 * Pi * k / 25, r = 11 * (0.7 + 0.3 * std::cos(5 * a));
            f.push_back(-H * 0.72 + std::cos(a) * r);
            f.push_back(Hy * 0.62 + std::sin(a) * r);
        }
        Put(skin, "hairAcc", Toon(Shape::Poly(f), c, 1.8));
        Put(skin, "hairAcc2", Toon(Shape::Circle(-H * 0.72, Hy * 0.62, 4), Hex(0xffd54a), 1.2));
    }
    if (o.extras & Earrings) {
        Put(skin, "earringL", Toon(Shape::Circle(-H * 0.98, -Hy * 0.42, 4), c, 1.5));
        Put(skin, "earringR", Toon(Shape::Circle(H * 0.98, -Hy * 0.42, 4), c, 1.5));
    }
    if (o.extras & Gloves) {
        for (const char* n : {"L", "R"}) {
            // Slightly larger than the bare hand, 0.72 against 0.64 of the limb size, so it covers
            // the hand fully.
            Put(skin, std::string("glove") + n, Toon(Shape::Circle(0, 0, t * 0.72), c));
        }
    }
    if (o.extras & Shawl) {
        Put(skin, "neckAcc",
            Toon(Shape::Poly({-look.shoulderW * 0.55, -6, look.shoulderW * 0.55, -6, 0, -T * 0.55}).Smooth(2),
                 c));
    }
    if (o.extras & Backpack) {
        Put(skin, "propBack", Toon(Shape::Rect(0, T * 0.5, look.shoulderW * 0.95, T * 0.75, 10), c));
        // The strap goes in "topDetail3", which a hoodie's cord and the second strap of overalls
        // also use; since Extras follows Clothes, the backpack's strap is put last.
        Put(skin, "topDetail3", Shape::Line({-hw * 0.75, T + 1, -hw * 0.85, T * 0.2}, 5, c.Shade(-0.2)));
    }
}

} // namespace artgen
