/*
 * Paints a stage backdrop as a skeleton document, from one table row of five colours and a set of
 * layer bits. BuildStage works from back to front: each shape gets a new slot at the top of the
 * draw order, so the order of its blocks decides what covers what. Random values are drawn in
 * sequence from one generator, so adding, removing or moving a draw changes the later ones in that
 * stage. Slots that shall shimmer are remembered by name while painting and get their colour keys
 * at the end, in a four-second idle animation.
 */
#include "tools/artgen/Backdrops.h"

#include "game/content/NoteGeometry.h"
#include "tools/artgen/SkeletonDoc.h"

#include <cmath>

namespace artgen {

namespace {

// Each value is a separate bit, so a row can join layers with | and BuildStage can test them with
// &: Skyline | Sun | Lamps is 1 + 64 + 8192 = 8257. The order here has no bearing on depth, which
// follows the order of the tests in BuildStage.
enum Layer : unsigned {
    Skyline = 1,
    Hills = 2,
    Waves = 4,
    Trees = 8,
    Stars = 16,
    Moon = 32,
    Sun = 64,
    Neon = 128,
    Curtains = 256,
    Arches = 512,
    Tower = 1024,
    Planets = 2048,
    Candy = 4096,
    Lamps = 8192,
    Snow = 16384,
    Bubbles = 32768
};

// Colours are packed as 0xRRGGBB and unpacked with Hex. `far` tints the distant shapes, `near` the
// ground and, through InkFor, the outlines.
struct Stage {
    const char* name;
    std::uint32_t skyTop, skyBottom, far, near, accent;
    unsigned layers;
};

// A row's position is the index BuildStage takes and the position of its name in StageNames.
// Moving a row also changes its hills, because the index shifts the phase of their ridge.
const Stage Stages[] = {
    {"rooftop_dusk", 0x2a1b5a, 0xff8a5c, 0x3a2a6a, 0x1e1538, 0xffd166, Skyline | Sun | Lamps},
    {"neon_arcade", 0x120a2a, 0x3a0f5a, 0x24124a, 0x140a2a, 0xff3da8, Neon | Skyline | Stars},
    {"beach", 0x2e86de, 0xffd6a5, 0x19c3b0, 0xf2cf8b, 0xffffff, Sun | Waves},
    {"lighthouse", 0x1a2a5a, 0xff9a76, 0x24406a, 0x1a2438, 0xfff27a, Tower | Waves | Stars | Moon},
    {"forest", 0x0f3d2e, 0x6fbf8a, 0x1f5a3a, 0x0f2a1e, 0xfff6c2, Trees | Hills | Moon},
    {"observatory", 0x0b0f2a, 0x3a2a7a, 0x1a1f4a, 0x101430, 0xffffff, Stars | Planets | Hills},
    {"garage", 0x3a3a4a, 0x6b6b7a, 0x4a4a5a, 0x2a2a34, 0xffb02e, Lamps | Skyline},
    {"opera_house", 0x4a0f24, 0x9a1f3a, 0x6a1a30, 0x2a0a14, 0xffd54a, Curtains | Arches | Lamps},
    {"jazz_club", 0x1a1020, 0x4a2a3a, 0x2a1a2a, 0x140a14, 0xffb02e, Curtains | Lamps | Neon},
    {"garden", 0x7ad0ff, 0xd6f5c8, 0x6fbf4a, 0x3e8a3a, 0xff6f91, Hills | Trees | Sun | Bubbles},
    {"skate_park", 0xff9a76, 0xffd6a5, 0x8a8aa0, 0x5a5a6a, 0x3ad17a, Skyline | Sun | Hills},
    {"subway", 0x1e2430, 0x3a4a5a, 0x2a3440, 0x141a22, 0x3ef0ff, Lamps | Arches | Neon},
    {"candy_shop", 0xffc2e0, 0xfff1d6, 0xff8fb1, 0xe85d9a, 0xffffff, Candy | Bubbles},
    {"castle", 0x2a1b5a, 0x8a6ad0, 0x3a2a6a, 0x1e1538, 0xffd23f, Tower | Hills | Stars | Moon},
    {"space", 0x05050f, 0x1a0f3a, 0x2a1a5a, 0x0a0a1a, 0x7df9ff, Stars | Planets},
    {"aquarium", 0x0a3a6a, 0x19a3c3, 0x0f5a8a, 0x0a2a4a, 0x9fffd6, Bubbles | Waves | Hills},
    {"carnival", 0x2a0f4a, 0xff6f61, 0x4a1a6a, 0x2a0a3a, 0xffd23f, Neon | Lamps | Stars | Tower},
    {"snow_peak", 0x3a6ab0, 0xd6ecff, 0xe6f2ff, 0xb0c8e6, 0xffffff, Hills | Snow | Moon},
};

// World units: the camera shows about x ∈ [−4.05, 4.05] and y ∈ [−4.8, 9.6].
constexpr double Left = -4.3, Right = 4.3, Bottom = -5.2, TopY = 10.0;

} // namespace

// Builds the list on the first call and returns the same one afterwards. It keeps the table's
// order, so the name at position i belongs to BuildStage(i, ...).
const std::vector<std::string>& StageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Stage& s : Stages) {
            n.push_back(s.name);
        }
        return n;
    }();
    return names;
}

// `index` is used directly as an array subscript, so it must be at least 0 and below
// StageNames().size(). The generator comes by value, so the draws made here advance this
// function's own copy.
Json BuildStage(int index, Rng rng) {
    const Stage& st = Stages[index];
    const Rgb top = Hex(st.skyTop), bottom = Hex(st.skyBottom), far = Hex(st.far), nearC = Hex(st.near),
              accent = Hex(st.accent);
    SkeletonDoc doc;
    // The root comes first because the others name it as their parent. Of the four bones the idle
    // animation moves only `drift`; shapes on the rest keep their place, and twinkles change
    // through their slot colours.
    doc.Bone("root", "");
    doc.Bone("sky", "root");
    doc.Bone("drift", "root");
    doc.Bone("twinkle", "root");
    const std::string d = "default";
    int n = 0;
    std::vector<std::string> twinkles, neon;
    // Adds one shape in a slot of its own, named by a running number: the sky is s0, the next
    // shape s1. The attachment name is left at its default, the slot's name, which is also what
    // the slot shows in its setup pose. The returned name lets the caller animate the slot later.
    auto put = [&](const std::string& bone, const Shape& s) {
        const std::string slot = "s" + std::to_string(n++);
        doc.Slot(slot, bone);
        doc.Put(d, slot, s);
        return slot;
    };
    const double ow = 0.03;
    const Rgb ink = InkFor(nearC);
    // Must stay the first shape, since it fills the whole area. Rect takes a centre and a size:
    // here the centre is y = (-5.2 + 10) / 2 = 2.4 and the size 8.6 by 15.2.
    put("sky", Shape::Rect(0, (Bottom + TopY) / 2, Right - Left, TopY - Bottom).Gradient(top, bottom));
    if (st.layers & Stars) {
        for (int i = 0; i < 40; ++i) {
            const double x = rng.Range(Left, Right), y = rng.Range(1.0, TopY), r = rng.Range(0.015, 0.05);
            const std::string s =
                put("twinkle", Shape::Circle(x, y, r).Fill(Hex(0xffffff, rng.Range(0.5, 0.95))).Segments(8));
            // Picks stars 0, 3, 6 up to 39, so 14 of the 40 twinkle.
            if (i % 3 == 0) {
                twinkles.push_back(s);
            }
        }
    }
    if (st.layers & Sun) {
        // The wide, faint disc goes first, so that it shows as a glow around the smaller one
        // painted over it.
        put("drift", Shape::Circle(2.2, 7.4, 1.3).Fill(accent.Alpha(0.25)));
        put("drift", Shape::Circle(2.2, 7.4, 0.85).Gradient(Hex(0xfff6c2), accent));
    }
    if (st.layers & Moon) {
        put("drift", Shape::Circle(-2.3, 8.2, 0.9).Fill(Hex(0xffffff, 0.15)));
        put("drift", Shape::Circle(-2.3, 8.2, 0.55).Gradient(Hex(0xffffff), Hex(0xd6dcff)));
        put("drift", Shape::Circle(-2.15, 8.3, 0.12).Fill(Hex(0xc8ccec)));
    }
    if (st.layers & Planets) {
        put("drift",
            Shape::Circle(2.4, 7.6, 0.8).Gradient(accent, far.Shade(-0.3)).Outline(far.Shade(0.3), ow));
        put("drift",
            Shape::Ellipse(2.4, 7.6, 1.35, 0.22).NoFill().Outline(accent.Alpha(0.8), 0.06).Place(0, 0, 0));
        put("drift", Shape::Circle(-2.6, 3.0, 0.35).Gradient(Hex(0xff9ccf), Hex(0x7b3fe4)));
    }
    if (st.layers & Hills) {
        // The outline starts at the bottom left corner, follows 17 ridge points to the right and
        // closes through the bottom right corner.
        std::vector<double> hill = {Left, Bottom};
        for (int i = 0; i <= 16; ++i) {
            const double x = Left + (Right - Left) * i / 16.0;
            hill.push_back(x);
            // Keeps the ridge between 3.0 and 4.2: 3.6, give or take 0.5 from the sine and 0.1
            // from the random draw.
            hill.push_back(3.6 + std::sin(i * 0.8 + index) * 0.5 + rng.Range(-0.1, 0.1));
        }
        hill.insert(hill.end(), {Right, Bottom});
        put("root", Shape::Poly(hill).Gradient(far, far.Shade(-0.3)));
    }
    if (st.layers & Skyline) {
        double x = Left;
        // Sets buildings side by side until the right edge is passed, so the last may stick out.
        // Steps are 0.55 to 1.05 wide, which gives 9 to 16 buildings; the number of draws
        // therefore varies with the generator.
        while (x < Right) {
            const double w = rng.Range(0.5, 1.0), h = rng.Range(1.5, 4.0);
            // Spans y = 1.5 to 3.5 + h, so the foot ends well below the ground strip painted
            // later. With h = 4 the centre is 4.5 and the height 6, which gives 1.5 to 7.5.
            put("root",
                Shape::Rect(x + w / 2, 3.5 + h / 2 - 1, w, h + 2).Gradient(far.Shade(0.08), far.Shade(-0.2)));
            for (int k = 0; k < 3; ++k) {
                // One draw per statement: argument evaluation order differs between compilers.
                const double wy = 3.5 + h * rng.Range(0.3, 0.8);
                const double alpha = rng.Range(0.4, 0.9);
                // The three windows sit at 25, 50 and 75 percent of the width, and below the roof
                // because their height uses at most 0.8 of h.
                const std::string s = put(
                    "root", Shape::Rect(x + w * (0.25 + 0.25 * k), wy, 0.1, 0.14).Fill(accent.Alpha(alpha)));
                if (k == 1) {
                    twinkles.push_back(s);
                }
            }
            x += w + 0.05;
        }
    }
    if (st.layers & Tower) {
        put("root", Shape::Poly({1.9, 3.5, 3.1, 3.5, 2.8, 8.0, 2.2, 8.0})
                        .Gradient(far.Shade(0.3), far.Shade(-0.1))
                        .Outline(ink, ow));
        put("root", Shape::Rect(2.5, 8.3, 0.9, 0.6, 0.1).Fill(accent).Outline(ink, ow));
        // The glow lies over the lamp room but under the roof, which is painted after it.
        const std::string s = put("twinkle", Shape::Circle(2.5, 8.3, 0.9).Fill(accent.Alpha(0.3)));
        twinkles.push_back(s);
        put("root", Shape::Poly({2.0, 8.6, 3.0, 8.6, 2.5, 9.4}).Fill(nearC).Outline(ink, ow));
    }
    if (st.layers & Trees) {
        for (int i = 0; i < 9; ++i) {
            // Neighbouring trees are at most 1.4 apart (1.0 plus 0.2 on both sides), which is the
            // width of a tree's foot, so the row has no gaps at its base.
            const double x = Left + 0.4 + i * 1.0 + rng.Range(-0.2, 0.2), h = rng.Range(1.8, 3.2);
            put("root", Shape::Poly({x - 0.7, 3.3, x + 0.7, 3.3, x, 3.3 + h})
                            .Gradient(far.Shade(0.15), far.Shade(-0.25))
                            .Outline(ink, ow));
        }
    }
    if (st.layers & Waves) {
        // Each band lies 0.5 lower than the one before and is mixed further towards the near
        // colour (0, 0.4, 0.8). The middle one hangs on `drift`, so it slides between two bands
        // that stand still.
        for (int k = 0; k < 3; ++k) {
            std::vector<double> w = {Left, Bottom};
            for (int i = 0; i <= 24; ++i) {
                const double x = Left + (Right - Left) * i / 24.0;
                w.push_back(x);
                w.push_back(3.0 - k * 0.5 + std::sin(i * 1.1 + k) * 0.1);
            }
            w.insert(w.end(), {Right, Bottom});
            put(k == 1 ? "drift" : "root", Shape::Poly(w).Fill(Mix(far, nearC, k * 0.4).Alpha(0.95)));
        }
    }
    if (st.layers & Curtains) {
        // `side` is -1 and then 1, which mirrors the curtain. The 4.3 here and the 8.6 below
        // repeat the value of Right and the full width, so they must change together with those
        // constants.
        for (int side = -1; side <= 1; side += 2) {
            put("root", Shape::Poly({side * 4.3, TopY, side * 2.2, TopY, side * 2.6, 6.5, side * 3.4, 2.0,
                                     side * 4.3, 1.5})
                            .Smooth(2)
                            .Gradient(accent.Shade(-0.2), nearC)
                            .Outline(ink, ow));
        }
        put("root", Shape::Rect(0, 9.6, 8.6, 0.8).Gradient(accent.Shade(-0.1), accent.Shade(-0.5)));
    }
    if (st.layers & Arches) {
        for (int i = -1; i <= 1; ++i) {
            put("root", Shape::Rect(i * 2.6, 6.2, 1.6, 3.0, 0.8)
                            .Fill(far.Shade(-0.3))
                            .Outline(accent.Alpha(0.6), 0.05));
        }
    }
    if (st.layers & Candy) {
        for (int i = 0; i < 7; ++i) {
            const double x = Left + 0.6 + i * 1.25, y = rng.Range(5.8, 8.8);
            put("drift", Shape::Circle(x, y, 0.35).Gradient(accent, far).Outline(ink, ow));
            put("drift", Shape::Line({x - 0.2, y - 0.1, x + 0.2, y + 0.1}, 0.08, Hex(0xffffff)));
        }
    }
    if (st.layers & Bubbles) {
        for (int i = 0; i < 10; ++i) {
            const double x = rng.Range(Left, Right), y = rng.Range(2.0, 9.0), r = rng.Range(0.08, 0.25);
            put("drift", Shape::Circle(x, y, r).Fill(Hex(0xffffff, 0.12)).Outline(Hex(0xffffff, 0.5), 0.03));
        }
    }
    if (st.layers & Snow) {
        for (int i = 0; i < 30; ++i) {
            const double x = rng.Range(Left, Right), y = rng.Range(-4, TopY), r = rng.Range(0.03, 0.07);
            put("drift", Shape::Circle(x, y, r).Fill(Hex(0xffffff, 0.85)).Segments(8));
        }
    }
    if (st.layers & Neon) {
        neon.push_back(put("root", Shape::Rect(-2.8, 7.0, 1.6, 0.7, 0.2).NoFill().Outline(accent, 0.07)));
        neon.push_back(put("root", Shape::Circle(2.9, 6.0, 0.5).NoFill().Outline(Hex(0x3ef0ff), 0.07)));
        neon.push_back(put("root", Shape::Line({-3.6, 4.4, -3.0, 5.0, -2.4, 4.4}, 0.07, Hex(0xfff27a))));
    }
    if (st.layers & Lamps) {
        for (int side = -1; side <= 1; side += 2) {
            // The post ends at y = 6.1, inside the bulb painted last around 6.2. Only the glow
            // between them is listed as a twinkle; post and bulb stay steady.
            put("root", Shape::Rect(side * 3.5, 4.8, 0.1, 2.6).Fill(nearC.Shade(0.2)));
            twinkles.push_back(put("twinkle", Shape::Circle(side * 3.5, 6.2, 0.6).Fill(accent.Alpha(0.25))));
            put("root", Shape::Circle(side * 3.5, 6.2, 0.2).Fill(accent).Outline(ink, ow));
        }
    }
    // The ground the characters stand on, then a dark, calm band behind the lanes, a little wider
    // than they are, with a faint line at every lane edge.
    put("root", Shape::Rect(0, 3.9, Right - Left, 0.9).Gradient(nearC.Shade(0.15), nearC));
    put("root", Shape::Rect(0, 4.35, Right - Left, 0.06).Fill(accent.Alpha(0.6)));
    // 3.45 is the underside of the ground strip, 3.9 - 0.9 / 2, so the band joins it without a
    // gap.
    put("root", Shape::Rect(0, (Bottom + 3.45) / 2, Right - Left, 3.45 - Bottom)
                    .Gradient(nearC.Alpha(0.55), Hex(0x07050f, 0.9)));
    // Taken from the game's own geometry, so that the painted lanes match the played ones. A
    // change there changes the generated stages too.
    const game::LaneTable& lanes = game::NoteGeometry::Lanes;
    const double laneLeft = lanes.LeftEdge(), laneWidth = lanes.Width(), spacing = lanes.Spacing();
    const double release = game::NoteGeometry::ReleaseY;
    put("root",
        Shape::Rect(laneLeft + laneWidth / 2, (Bottom + release) / 2, laneWidth + 0.3, release - Bottom, 0.2)
            .Gradient(Hex(0x07050f, 0.55), Hex(0x07050f, 0.7)));
    // Runs up to and including the count, because n lanes have n + 1 edges.
    for (std::size_t i = 0; i <= lanes.count; ++i) {
        const double x = laneLeft + spacing * static_cast<double>(i);
        put("root", Shape::Line({x, Bottom, x, release}, 0.02, accent.Alpha(0.25), false));
    }
    AnimationDoc& idle = doc.Animation("idle", 4);
    // The first and last keys are equal, so the loop closes without a jump. The sway of at most
    // 0.08 sideways stays within the margin between the painted width and what the camera shows.
    idle.Translate("drift", {{0, 0, 0}, {2, 0.08, 0.1}, {4, 0, 0}});
    for (std::size_t i = 0; i < twinkles.size(); ++i) {
        // Spreads the twinkles over four groups that are dimmest at 1, 1.5, 2 and 2.5 seconds, so
        // they don't pulse together.
        const double p = (i % 4) * 0.5;
        idle.SlotColor(twinkles[i], {{0, Rgb{1, 1, 1, 1}}, {1 + p, Rgb{1, 1, 1, 0.35}}, {4, Rgb{1, 1, 1, 1}}},
                       "easeInOut");
    }
    for (std::size_t i = 0; i < neon.size(); ++i) {
        // Holds full brightness, dips for 0.2 seconds and recovers, each tube 0.3 seconds after
        // the one before: the dips are lowest at 2.0, 2.3 and 2.6. The keys stay in time order for
        // up to seven tubes; an eighth would recover at 4.2, after the last key.
        idle.SlotColor(neon[i], {{0, Rgb{1, 1, 1, 1}},
                                 {1.9 + i * 0.3, Rgb{1, 1, 1, 1}},
                                 {2.0 + i * 0.3, Rgb{1, 1, 1, 0.3}},
                                 {2.1 + i * 0.3, Rgb{1, 1, 1, 1}},
                                 {4, Rgb{1, 1, 1, 1}}});
    }
    return doc.ToJson();
}

} // namespace artgen
