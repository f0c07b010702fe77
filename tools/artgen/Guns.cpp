/*
 * Builds the gun skeletons and their matching crosshairs from one table of styles. A row's
 * position is the index passed to both builders; it picks the colours and also drives size, flash
 * shape and crosshair pattern. A gun starts from common parts sized by its tier, then a switch on
 * its kind adds or redraws parts, and finally the shared muzzle flash and animations are attached.
 * All guns use the same bone and slot names, with the barrel pointing up from a body whose base is
 * at y = 0.
 */
#include "tools/artgen/Guns.h"

#include "tools/artgen/SkeletonDoc.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Selects the proportions and the extra parts in BuildGun. Several styles share a kind and differ
// by colour and size, and two pairs, Wand with Crystal and Bulky with Orb, share a case there.
enum class Kind {
    Pistol,
    Popper,
    Wand,
    Ray,
    Bubble,
    Sling,
    Double,
    Angular,
    Bulky,
    Bolt,
    Rail,
    Orb,
    Wing,
    Crystal,
    Horn
};

// Colours are 0xrrggbb numbers that the builders convert with Hex.
struct GunStyle {
    const char* name;
    Kind kind;
    std::uint32_t body, accent, glow;
};

// The order matters: inserting or moving a row changes the size, flash and crosshair of every
// style whose index shifts. There are 28 rows, and BuildGun divides by 27 so that the last one has
// tier 1; the divisor has to follow the row count.
const GunStyle Styles[] = {
    {"Default", Kind::Pistol, 0x5b6b8a, 0xff4757, 0xffd23f},
    {"Popper", Kind::Popper, 0xff8fb1, 0xffe14d, 0xffffff},
    {"Sparkler", Kind::Wand, 0x7b3fe4, 0xffd23f, 0xfff27a},
    {"Zapper", Kind::Ray, 0x2ec4c4, 0xff6f61, 0x7df9ff},
    {"BubbleGun", Kind::Bubble, 0x4ab0ff, 0xff9ccf, 0xbfefff},
    {"Slingshot", Kind::Sling, 0xb5773b, 0xe8303a, 0xffe9a0},
    {"Boomstick", Kind::Double, 0x6b3f2a, 0x9aa4b0, 0xffa52a},
    {"Ricochet", Kind::Angular, 0x3a3a4a, 0x3ad17a, 0x9dffb0},
    {"Blaster", Kind::Bulky, 0xe8303a, 0x222233, 0xffb02e},
    {"Twinkle", Kind::Wand, 0xff5ad0, 0xffffff, 0xffc2f0},
    {"Thunderbolt", Kind::Bolt, 0x2a2a6a, 0xffd23f, 0xfff27a},
    {"Comet", Kind::Ray, 0x1f2a6b, 0x6fd3ff, 0xbff4ff},
    {"Nova", Kind::Orb, 0xff7b2e, 0xfff1d6, 0xffd166},
    {"Pulsar", Kind::Ray, 0x4b2a82, 0x39ff88, 0x9dffb0},
    {"Quasar", Kind::Orb, 0x120f3a, 0xb48cff, 0xe0d0ff},
    {"Meteor", Kind::Bulky, 0x5a3a2a, 0xff6b3d, 0xffb02e},
    {"Aurora", Kind::Wing, 0x19c3b0, 0xb48cff, 0x9fffd6},
    {"Tempest", Kind::Bolt, 0x3e5c8a, 0xe6ecff, 0xbfefff},
    {"Cyclone", Kind::Angular, 0x2e7d4f, 0xe6ecff, 0x9fffd6},
    {"Vortex", Kind::Orb, 0x2d1b4a, 0xff3da8, 0xff9ae0},
    {"Phoenix", Kind::Wing, 0xd7263d, 0xffc93c, 0xffe14d},
    {"Starfall", Kind::Wand, 0x1a2050, 0xffc93c, 0xfff6c2},
    {"Prism", Kind::Crystal, 0xe6ecff, 0x7df9ff, 0xffffff},
    {"Railgun", Kind::Rail, 0x2a2f3a, 0x3ef0ff, 0x7df9ff},
    {"Glimmer", Kind::Crystal, 0xffd0e8, 0xffd23f, 0xffffff},
    {"Harmonic", Kind::Horn, 0xffc93c, 0x7b3fe4, 0xfff6c2},
    {"Crescendo", Kind::Horn, 0xb0b8c8, 0xd7263d, 0xffe9a0},
    {"Fortissimo", Kind::Rail, 0x14141e, 0xffc93c, 0xffe14d},
};

// Star outline around (cx, cy) as a flat x, y list: 2n corners, the first straight up, with every
// second one pulled in to `r * inner`. A small `inner` gives thin points, as in the four-pointed
// twinkles that use 0.3.
std::vector<double> StarPts(double cx, double cy, double r, int n, double inner) {
    std::vector<double> out;
    for (int i = 0; i < n * 2; ++i) {
        const double a = (90 + i * 180.0 / n) * Pi / 180.0, k = (i % 2) ? r * inner : r;
        out.push_back(cx + std::cos(a) * k);
        out.push_back(cy + std::sin(a) * k);
    }
    return out;
}

} // namespace

// Built once on first use, in table order, so a name's position here is the index that BuildGun
// and BuildCrosshair expect.
const std::vector<std::string>& GunNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const GunStyle& s : Styles) {
            n.push_back(s.name);
        }
        return n;
    }();
    return names;
}

// `index` must be a valid row of Styles, since it is used without a range check. The random stream
// is drawn from once, for a small variation in size.
Json BuildGun(int index, Rng rng) {
    const GunStyle& g = Styles[index];
    const double tier = index / 27.0;
    const Rgb body = Hex(g.body), accent = Hex(g.accent), glow = Hex(g.glow);
    // Later guns are bigger and longer: the shop reads as a progression.
    const double size = 0.85 + tier * 0.4 + rng.Range(-0.03, 0.03);
    // Nearly every measure below derives from these, so a gun grows as a whole. Index 0 without
    // variation has size 0.85: body 22.1 by 39.1, barrel 28.9, and the muzzle at 68.
    const double bw = 26 * size, bh = 46 * size;
    double barrel = (34 + tier * 30) * size, barrelW = 12 * size;
    // The kind's proportions are applied before `top` is computed, because the muzzle bone and all
    // tip shapes are placed from it.
    if (g.kind == Kind::Rail) {
        barrel *= 1.5;
        barrelW *= 0.9;
    }
    if (g.kind == Kind::Popper || g.kind == Kind::Bubble) {
        barrel *= 0.6;
        barrelW *= 1.5;
    }
    const double top = bh + barrel; // muzzle height above the body's base
    SkeletonDoc doc;
    doc.Bone("root", "");
    doc.Bone("gun", "root", 0, 0);
    doc.Bone("muzzle", "gun", 0, top);
    doc.Bone("flash", "muzzle", 0, 6);
    // Listed from back to front, since slot order is drawing order: the back parts lie behind the
    // barrel, and the details lie over the body. Every gun gets the full list even though its kind
    // fills only some of it, and the names used in the switch must appear here.
    for (const char* s : {"glow", "grip", "gripTrim", "back1", "back2", "barrel", "barrel2", "body", "panel",
                          "detail1", "detail2", "detail3", "detail4", "core", "coreShine", "tip", "shine"}) {
        doc.Slot(s, "gun");
    }
    // The flash slots come last, in front of the gun, and are transparent until "action" gives
    // them colour.
    doc.Slot("flashGlow", "flash", Rgb{1, 1, 1, 0});
    doc.Slot("flash", "flash", Rgb{1, 1, 1, 0});
    doc.Slot("flashCore", "flash", Rgb{1, 1, 1, 0});
    const std::string d = "default";
    const double ow = 2.5;
    // The halo gets stronger with the tier, from an alpha of 0.16 for the first gun to 0.30 for
    // the last.
    doc.Put(d, "glow",
            Shape::Ellipse(0, bh * 0.6, bw * 1.3, top * 0.62).Fill(glow.Alpha(0.16 + tier * 0.14)));
    doc.Put(d, "grip",
            Toon(Shape::Rect(bw * 0.55, bh * 0.22, bw * 0.9, 15 * size, 5).Place(0, 0, -14),
                 body.Shade(-0.25), ow));
    // Uses the same -14 degree turn as the grip so the trim lies along it.
    doc.Put(d, "gripTrim",
            Shape::Rect(bw * 0.75, bh * 0.18, bw * 0.5, 4 * size, 2).Place(0, 0, -14).Fill(accent));
    // Runs from 4 units below the top of the body up to the muzzle. The body is drawn later and
    // covers the overlap, so no gap shows at the joint.
    doc.Put(
        d, "barrel",
        Toon(Shape::Rect(0, bh + barrel / 2 - 2, barrelW, barrel + 4, barrelW * 0.3), body.Shade(0.1), ow));
    doc.Put(d, "body", Toon(Shape::Rect(0, bh / 2, bw, bh, bw * 0.3), body, ow + 0.5));
    doc.Put(
        d, "panel",
        Shape::Rect(-bw * 0.12, bh * 0.55, bw * 0.35, bh * 0.6, 4).Fill(accent).Outline(InkFor(accent), 1.5));
    doc.Put(d, "tip", Toon(Shape::Rect(0, top - 3, barrelW * 1.5, 9 * size, 3), accent, 2));
    doc.Put(d, "shine",
            Shape::Rect(bw * 0.28, bh * 0.55, 3.5 * size, bh * 0.7, 1.7).Fill(Hex(0xffffff, 0.45)));
    // Some cases put a shape into a slot already filled above, such as the tip, barrel or body, so
    // the common parts have to come first and the kind's own after them.
    switch (g.kind) {
    case Kind::Pistol:
        doc.Put(d, "detail1", Shape::Rect(0, bh + barrel * 0.3, barrelW * 1.25, 4, 2).Fill(accent));
        break;
    case Kind::Popper:
        doc.Put(d, "tip", Toon(Shape::Ellipse(0, top, barrelW * 1.1, 8 * size), accent, 2));
        doc.Put(d, "detail1",
                Toon(Shape::Rect(0, top + 8 * size, barrelW * 0.8, 10 * size, 3), Hex(0xc8955a), 2));
        doc.Put(d, "detail2", Shape::Circle(0, bh * 0.3, 5 * size).Fill(Hex(0xffffff)));
        break;
    case Kind::Wand:
    case Kind::Crystal: {
        const bool crystal = g.kind == Kind::Crystal;
        // Crystals get a four-cornered diamond that reaches 18 * size above the muzzle and 14 *
        // size below it; wands get a five-pointed star centred just above the muzzle.
        doc.Put(d, "tip",
                Toon(Shape::Poly(crystal ? std::vector<double>{0, top + 18 * size, 12 * size, top, 0,
                                                               top - 14 * size, -12 * size, top}
                                         : StarPts(0, top + 4, 14 * size, 5, 0.45)),
                     accent, 2));
        doc.Put(d, "detail1", Shape::Poly(StarPts(-bw * 0.6, bh * 0.9, 5 * size, 4, 0.3)).Fill(glow));
        doc.Put(d, "detail2", Shape::Poly(StarPts(bw * 0.7, bh + barrel * 0.5, 4 * size, 4, 0.3)).Fill(glow));
        if (crystal) {
            // The two side shards mirror each other in x, so a change to one needs the same change
            // in the other.
            doc.Put(d, "back1",
                    Toon(Shape::Poly({-bw * 0.5, bh * 0.3, -bw * 1.1, bh * 0.9, -bw * 0.45, bh * 1.1}),
                         accent.Shade(0.3), 2));
            doc.Put(d, "back2",
                    Toon(Shape::Poly({bw * 0.5, bh * 0.3, bw * 1.1, bh * 0.9, bw * 0.45, bh * 1.1}),
                         accent.Shade(0.3), 2));
        }
        break;
    }
    case Kind::Ray:
        // Three rings at 25%, 50% and 75% of the barrel, widening from 1.2 to 1.6 times its width
        // towards the muzzle. They fill detail1 to detail3.
        for (int i = 0; i < 3; ++i) {
            doc.Put(
                d, "detail" + std::to_string(i + 1),
                Toon(Shape::Ellipse(0, bh + barrel * (0.25 + 0.25 * i), barrelW * (1.2 + 0.2 * i), 4 * size),
                     accent, 1.8));
        }
        doc.Put(d, "tip", Toon(Shape::Ellipse(0, top, barrelW * 1.1, 6 * size), glow, 2));
        break;
    case Kind::Bubble:
        doc.Put(d, "core",
                Shape::Circle(-bw * 0.55, bh * 0.9, 16 * size)
                    .Fill(glow.Alpha(0.55))
                    .Outline(Hex(0xffffff), 2.5));
        // The highlight sits up and to the left of the bubble's centre, and its slot follows
        // "core" so it draws on top.
        doc.Put(d, "coreShine", Shape::Circle(-bw * 0.62, bh * 0.98, 5 * size).Fill(Hex(0xffffff, 0.85)));
        doc.Put(d, "tip", Toon(Shape::Ellipse(0, top, barrelW * 0.9, 10 * size), accent, 2));
        doc.Put(
            d, "detail1",
            Shape::Circle(bw * 0.9, top + 12, 6 * size).Fill(glow.Alpha(0.5)).Outline(Hex(0xffffff), 1.5));
        break;
    case Kind::Sling:
        // The fork takes the barrel's place: a stem that splits into two arms, with the notch
        // between them 16 * size above the body.
        doc.Put(d, "barrel",
                Toon(Shape::Poly({-4 * size, bh, 4 * size, bh, 20 * size, top, 13 * size, top + 3, 0,
                                  bh + 16 * size, -13 * size, top + 3, -20 * size, top})
                         .Smooth(1),
                     body, ow));
        // The band runs from arm to arm and dips 12 * size in the middle, exactly where the shot
        // of the next line is centred.
        doc.Put(d, "tip", Shape::Line({-16 * size, top, 0, top - 12 * size, 16 * size, top}, 3, accent));
        doc.Put(d, "detail1", Toon(Shape::Circle(0, top - 12 * size, 6 * size), Hex(0x9aa4b0), 1.5));
        break;
    case Kind::Double:
        // The barrels are centred 0.55 widths to either side and are 0.9 wide, which leaves a gap
        // of 0.2 widths. The tip, 2.2 widths across, spans both.
        doc.Put(
            d, "barrel2",
            Toon(Shape::Rect(-barrelW * 0.55, bh + barrel / 2, barrelW * 0.9, barrel, 3), Hex(g.accent), ow));
        doc.Put(
            d, "barrel",
            Toon(Shape::Rect(barrelW * 0.55, bh + barrel / 2, barrelW * 0.9, barrel, 3), Hex(g.accent), ow));
        doc.Put(d, "tip", Toon(Shape::Rect(0, top - 3, barrelW * 2.2, 7 * size, 2), body.Shade(-0.2), 2));
        break;
    case Kind::Angular:
        // The side corners sit at different heights, 0.6 of the body on the right and 0.4 on the
        // left, which gives the body its skewed outline.
        doc.Put(d, "body",
                Toon(Shape::Poly({-bw / 2, 0, bw / 2, 0, bw * 0.7, bh * 0.6, bw / 2, bh, -bw / 2, bh,
                                  -bw * 0.7, bh * 0.4}),
                     body, ow + 0.5));
        doc.Put(
            d, "back1",
            Toon(Shape::Poly({-bw * 0.6, bh * 0.5, -bw * 1.2, bh * 0.2, -bw * 0.6, bh * 0.9}), accent, 2));
        doc.Put(d, "detail1",
                Shape::Line({-bw * 0.3, bh * 0.2, bw * 0.3, bh * 0.4, -bw * 0.3, bh * 0.7}, 2.5, glow));
        break;
    case Kind::Bulky:
    case Kind::Orb:
        // Both kinds share a wider body with a round glowing core; only the parts at the muzzle or
        // the sides differ.
        doc.Put(d, "body", Toon(Shape::Rect(0, bh / 2, bw * 1.35, bh * 1.05, bw * 0.35), body, ow + 0.5));
        doc.Put(d, "core",
                Shape::Circle(0, bh * 0.55, bw * 0.38).Gradient(glow, accent).Outline(InkFor(accent), 2));
        doc.Put(d, "coreShine", Shape::Circle(-bw * 0.1, bh * 0.65, bw * 0.1).Fill(Hex(0xffffff, 0.9)));
        // Orbs carry a second ball at the muzzle with a thin halo around it, while bulky guns get
        // a plate on each side of the body.
        if (g.kind == Kind::Orb) {
            doc.Put(
                d, "tip",
                Shape::Circle(0, top + 4, barrelW * 1.0).Gradient(glow, accent).Outline(InkFor(accent), 2));
            doc.Put(d, "detail1",
                    Shape::Circle(0, top + 4, barrelW * 1.8).NoFill().Outline(glow.Alpha(0.7), 2));
        } else {
            doc.Put(d, "detail1", Toon(Shape::Rect(-bw * 0.8, bh * 0.6, 8 * size, bh * 0.7, 3), accent, 2));
            doc.Put(d, "detail2", Toon(Shape::Rect(bw * 0.8, bh * 0.6, 8 * size, bh * 0.7, 3), accent, 2));
        }
        break;
    case Kind::Bolt:
        // The zigzag uses a detail slot, so it lies over the body, while the two mirrored fins
        // after it use back slots and stay behind the barrel.
        doc.Put(d, "detail1",
                Toon(Shape::Poly({-bw * 0.9, bh * 1.3, -bw * 0.3, bh * 0.9, -bw * 0.55, bh * 0.8, 0, bh * 0.3,
                                  -bw * 0.15, bh * 0.75, bw * 0.1, bh * 0.85, -bw * 0.4, bh * 1.3}),
                     accent, 1.8));
        doc.Put(d, "back1",
                Toon(Shape::Poly({bw * 0.5, bh, bw * 1.1, bh + barrel * 0.7, bw * 0.45, bh + barrel * 0.3}),
                     accent, 2));
        doc.Put(
            d, "back2",
            Toon(Shape::Poly({-bw * 0.5, bh, -bw * 1.1, bh + barrel * 0.7, -bw * 0.45, bh + barrel * 0.3}),
                 accent, 2));
        break;
    case Kind::Rail:
        doc.Put(
            d, "back1",
            Toon(Shape::Rect(-barrelW * 0.95, bh + barrel * 0.5, 5 * size, barrel * 0.9, 2), accent, 1.8));
        doc.Put(d, "back2",
                Toon(Shape::Rect(barrelW * 0.95, bh + barrel * 0.5, 5 * size, barrel * 0.9, 2), accent, 1.8));
        // Four glowing bars at 15%, 37%, 59% and 81% of the barrel's length. They use all four
        // detail slots, so a fifth would need a new name in the slot list.
        for (int i = 0; i < 4; ++i) {
            doc.Put(d, "detail" + std::to_string(i + 1),
                    Shape::Rect(0, bh + barrel * (0.15 + 0.22 * i), barrelW * 0.6, 3).Fill(glow));
        }
        doc.Put(d, "core",
                Toon(Shape::Rect(bw * 0.75, bh * 0.7, 9 * size, bh * 0.5, 3), accent.Shade(-0.2), 2));
        break;
    case Kind::Wing:
        // The wings are mirror images in x and use the back slots, so their inner edges disappear
        // behind the body.
        doc.Put(d, "back1",
                Toon(Shape::Poly({-bw * 0.5, bh * 0.4, -bw * 1.6, bh * 1.2, -bw * 1.1, bh * 1.0, -bw * 1.3,
                                  bh * 1.5, -bw * 0.5, bh * 1.0})
                         .Smooth(1),
                     accent, 2));
        doc.Put(d, "back2",
                Toon(Shape::Poly({bw * 0.5, bh * 0.4, bw * 1.6, bh * 1.2, bw * 1.1, bh * 1.0, bw * 1.3,
                                  bh * 1.5, bw * 0.5, bh * 1.0})
                         .Smooth(1),
                     accent, 2));
        doc.Put(d, "core", Shape::Ellipse(0, bh * 0.55, bw * 0.25, bh * 0.3).Gradient(glow, accent));
        break;
    case Kind::Horn:
        // Flares from one barrel width just below the muzzle to 3.6 widths at 8 units above it;
        // the accent ellipse then covers the open end.
        doc.Put(d, "tip",
                Toon(Shape::Poly({-barrelW * 0.5, top - 10, barrelW * 0.5, top - 10, barrelW * 1.8, top + 8,
                                  -barrelW * 1.8, top + 8})
                         .Smooth(1),
                     body.Shade(0.15), 2));
        doc.Put(d, "detail1", Shape::Ellipse(0, top + 8, barrelW * 1.7, 4 * size).Fill(accent));
        doc.Put(d, "detail2", Toon(Shape::Circle(-bw * 0.55, bh * 0.5, 6 * size), accent, 1.5));
        doc.Put(d, "detail3", Toon(Shape::Circle(-bw * 0.55, bh * 0.8, 6 * size), accent, 1.5));
        break;
    }
    // Flash shapes are placed relative to the flash bone, which sits 6 units above the muzzle, so
    // they follow the gun as it recoils.
    doc.Put(d, "flashGlow", Shape::Circle(0, 8, 26 * size).Fill(glow.Alpha(0.5)));
    // The star has 6, 7 or 8 points depending on the index, so neighbouring guns in the table
    // flash differently.
    doc.Put(d, "flash",
            Shape::Poly(StarPts(0, 10, 24 * size, 6 + index % 3, 0.38)).Fill(glow).Outline(accent, 2));
    doc.Put(d, "flashCore", Shape::Circle(0, 6, 9 * size).Fill(Hex(0xffffff)));

    // A slow bob, sway and glow pulse; each track ends on its starting value so the loop is
    // seamless.
    AnimationDoc& idle = doc.Animation("idle", 1.2);
    idle.Translate("gun", {{0, 0, 0}, {0.6, 0, 1.5}, {1.2, 0, 0}});
    idle.Rotate("gun", {{0, -1}, {0.6, 1}, {1.2, -1}});
    idle.SlotColor("glow", {{0, Rgb{1, 1, 1, 0.6}}, {0.6, Rgb{1, 1, 1, 1}}, {1.2, Rgb{1, 1, 1, 0.6}}});
    AnimationDoc& action = doc.Animation("action", 0.25);
    // The barrel points up, so recoil moves the gun down: a fast kick within 0.04 seconds and a
    // slower return. The distance grows with the gun's size.
    action.Translate("gun", {{0, 0, 0}, {0.04, 0, -10 * size}, {0.25, 0, 0}}, "easeOut");
    action.Rotate("gun", {{0, 0}, {0.04, 4}, {0.25, 0}}, "easeOut");
    action.Scale("flash", {{0, 0.5, 0.5}, {0.06, 1.25, 1.25}, {0.2, 0.9, 0.9}}, "easeOut");
    action.Rotate("flash", {{0, 0}, {0.2, 25}}, "linear");
    const Rgb on{1, 1, 1, 1}, off{1, 1, 1, 0};
    for (const char* s : {"flash", "flashGlow", "flashCore"}) {
        // Full brightness for 0.08 seconds, then gone by 0.2, before the recoil has settled.
        action.SlotColor(s, {{0, on}, {0.08, on}, {0.2, off}});
    }
    // Ends at the alpha with which "idle" begins, so going back to it causes no jump in the glow.
    action.SlotColor("glow", {{0, Rgb{1, 1, 1, 1}}, {0.25, Rgb{1, 1, 1, 0.6}}});
    return doc.ToJson();
}

// Derives the pattern from remainders of the index, so neighbouring guns get different sights, and
// varies only the radius at random. Index 11, for example, has 3 rings and 8 ticks, with the long
// ticks on the diagonals and no arrowheads.
Json BuildCrosshair(int index, Rng rng) {
    const GunStyle& g = Styles[index];
    const Rgb glow = Hex(g.glow), accent = Hex(g.accent), dark = Hex(0x0b0818, 0.85);
    SkeletonDoc doc;
    doc.Bone("root", "");
    const std::string d = "default";
    const int rings = 1 + index % 3, ticks = (index % 2) ? 8 : 4;
    // The main radius falls between 39 and 45, and the rings, ticks and arrowheads are all
    // measured from it.
    const double r = 42 + rng.Range(-3, 3);
    int n = 0;
    // One new slot per shape, so the order of the calls decides what lies on top.
    auto put = [&](const Shape& s) {
        const std::string slot = "part" + std::to_string(n++);
        doc.Slot(slot, "root");
        doc.Put(d, slot, s);
    };
    // Each line is drawn twice, dark and wide under bright and thin, so it reads over any colour.
    put(Shape::Circle(0, 0, r).NoFill().Outline(dark, 8).Segments(64));
    put(Shape::Circle(0, 0, r).NoFill().Outline(glow, 3.5).Segments(64));
    for (int i = 1; i < rings; ++i) {
        // Inner rings have 0.7 and 0.4 of the main radius.
        const double ri = r * (1 - 0.3 * i);
        put(Shape::Circle(0, 0, ri).NoFill().Outline(dark, 6).Segments(48));
        put(Shape::Circle(0, 0, ri).NoFill().Outline(i == 1 ? accent : glow, 2.5).Segments(48));
    }
    for (int i = 0; i < ticks; ++i) {
        // The extra 45 degrees applies only to odd indices, which have 8 ticks. The tick positions
        // stay the same, but the long ones move from the axes to the diagonals.
        const double a = (i * 360.0 / ticks + (index % 4 == 3 ? 45 : 0)) * Pi / 180.0;
        // With 8 ticks every second one starts further out and so is shorter. All of them cross
        // the main ring and end at 1.22 times its radius.
        const double r0 = r * (ticks == 8 && i % 2 ? 0.82 : 0.62), r1 = r * 1.22;
        const std::vector<double> pts = {std::cos(a) * r0, std::sin(a) * r0, std::cos(a) * r1,
                                         std::sin(a) * r1};
        put(Shape::Line(pts, 7, dark));
        put(Shape::Line(pts, 3, i % 2 ? accent : glow));
    }
    // Arrowheads mark indices 2, 7, 12 and 17, and everything from 21 up.
    if (index % 5 == 2 || index > 20) {
        for (int i = 0; i < 4; ++i) {
            const double a = (45 + 90 * i) * Pi / 180.0, rr = r * 1.3;
            // A triangle on the diagonal with its point outwards at 1.3 times the radius; the base
            // lies 10 units further in and 0.2 radians to either side.
            put(Shape::Poly({std::cos(a) * rr, std::sin(a) * rr, std::cos(a + 0.2) * (rr - 10),
                             std::sin(a + 0.2) * (rr - 10), std::cos(a - 0.2) * (rr - 10),
                             std::sin(a - 0.2) * (rr - 10)})
                    .Fill(accent)
                    .Outline(dark, 2));
        }
    }
    // The centre dot is added last so it stays on top of every other part.
    put(Shape::Circle(0, 0, 5.5).Fill(glow).Outline(dark, 3));
    return doc.ToJson();
}

} // namespace artgen
