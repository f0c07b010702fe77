/*
 * Builds the short burst effects, each from a small table of colours, spark count and style flags.
 * Every slot is transparent in the setup pose and in "idle", and only "action" turns them visible
 * before fading them out again. Sparks get a bone each, so scaling a bone stretches its spark and
 * pushes it outwards, while the rings and the core grow on their own bones.
 */
#include "tools/artgen/Effects.h"

#include "tools/artgen/SkeletonDoc.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Burst {
    double duration;
    Rgb ring, spark, core;
    int sparks;
    bool star;   // a big star in the middle
    bool rising; // sparks fly upwards (hold bonus)
    double size;
};

// Any name not matched here, "hit" included, gets the last entry.
Burst For(const std::string& name) {
    if (name == "hit_perfect") {
        return {0.45, Hex(0xffe14d), Hex(0xffffff), Hex(0xfff6c2), 10, true, false, 70};
    }
    if (name == "score") {
        return {0.3, Hex(0x7df9ff), Hex(0xffffff), Hex(0xffffff), 6, false, false, 55};
    }
    if (name == "bonus") {
        return {0.5, Hex(0xff5ad0), Hex(0xffd23f), Hex(0xffc2f0), 8, false, true, 60};
    }
    return {0.35, Hex(0x6fd3ff), Hex(0xfff27a), Hex(0xffffff), 8, false, false, 60};
}

// Returns 2n corners as a flat x, y list, alternating between `r` and `r * inner` and starting
// straight up. With n = 5 the corners are 36 degrees apart.
std::vector<double> StarPts(double r, int n, double inner) {
    std::vector<double> out;
    for (int i = 0; i < n * 2; ++i) {
        const double a = (90 + i * 180.0 / n) * Pi / 180.0, k = (i % 2) ? r * inner : r;
        out.push_back(std::cos(a) * k);
        out.push_back(std::sin(a) * k);
    }
    return out;
}

} // namespace

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {"hit", "hit_perfect", "score", "bonus"};
    return names;
}

Json BuildEffect(const std::string& name) {
    const Burst b = For(name);
    SkeletonDoc doc;
    doc.Bone("root", "");
    doc.Bone("ring", "root");
    doc.Bone("core", "root");
    const Rgb clear{1, 1, 1, 0};
    const std::string d = "default";
    std::vector<std::string> slots;
    // Records every slot it creates, so the colour tracks below cover them all; a slot added by
    // another route would not be faded with the rest.
    auto slot = [&](const std::string& s, const std::string& bone) {
        doc.Slot(s, bone, clear);
        slots.push_back(s);
    };
    slot("glow", "core");
    slot("ring", "ring");
    slot("ring2", "ring");
    doc.Put(d, "glow", Shape::Circle(0, 0, b.size * 0.8).Fill(b.ring.Alpha(0.35)));
    doc.Put(d, "ring", Shape::Circle(0, 0, b.size * 0.6).NoFill().Outline(b.ring, 7).Segments(48));
    doc.Put(d, "ring2", Shape::Circle(0, 0, b.size * 0.42).NoFill().Outline(b.core, 3).Segments(40));
    for (int i = 0; i < b.sparks; ++i) {
        // Rising sparks form a fan around straight up: 8 of them, 14 degrees apart, span 41 to 139
        // degrees. Otherwise they share the full circle, turned by 11 degrees.
        const double a = b.rising ? 90 + (i - (b.sparks - 1) / 2.0) * 14 : i * 360.0 / b.sparks + 11;
        const std::string bone = "spark" + std::to_string(i);
        doc.Bone(bone, "root", 0, 0, a);
        slot(bone, bone);
        const double len = b.size * (0.28 + 0.12 * (i % 2));
        // A thin diamond along the bone's own x axis that starts at 0.3 of the size, leaving the
        // middle free for the core.
        doc.Put(d, bone,
                Shape::Poly({b.size * 0.3, 0, b.size * 0.3 + len * 0.5, len * 0.14, b.size * 0.3 + len, 0,
                             b.size * 0.3 + len * 0.5, -len * 0.14})
                    .Fill(i % 2 ? b.spark : b.ring));
    }
    // Created after the sparks so that the core draws over them.
    slot("core", "core");
    doc.Put(d, "core",
            b.star ? Shape::Poly(StarPts(b.size * 0.5, 5, 0.45)).Fill(b.core).Outline(b.ring, 3)
                   : Shape::Circle(0, 0, b.size * 0.3).Fill(b.core));
    AnimationDoc& idle = doc.Animation("idle", 0.1);
    for (const std::string& s : slots) {
        idle.SlotColor(s, {{0, clear}});
    }
    const double t = b.duration;
    AnimationDoc& act = doc.Animation("action", t);
    act.Scale("ring", {{0, 0.3, 0.3}, {t * 0.6, 1.25, 1.25}, {t, 1.45, 1.45}}, "easeOut");
    act.Scale("core", {{0, 0.4, 0.4}, {t * 0.25, 1.15, 1.15}, {t, 0.6, 0.6}}, "easeOut");
    if (b.star) {
        act.Rotate("core", {{0, 0}, {t, 60}}, "linear");
    }
    for (int i = 0; i < b.sparks; ++i) {
        const std::string bone = "spark" + std::to_string(i);
        // x grows to 1.9 while y shrinks to 0.3, so the spark gets longer and thinner as it flies
        // out.
        act.Scale(bone, {{0, 0.4, 0.6}, {t * 0.5, 1.4, 1.0}, {t, 1.9, 0.3}}, "easeOut");
        if (b.rising) {
            act.Translate(bone, {{0, 0, 0}, {t, 0, b.size * 0.5}}, "easeOut");
        }
    }
    const Rgb on{1, 1, 1, 1};
    for (const std::string& s : slots) {
        // Fully visible for the first 45% of the duration, then faded so that nothing is left at
        // the end; a 0.5 second burst starts to fade at 0.225.
        act.SlotColor(s, {{0, on}, {t * 0.45, on}, {t, clear}});
    }
    return doc.ToJson();
}

} // namespace artgen
