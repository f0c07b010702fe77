/*
 * Builds the animated backdrop for a dating scene from a palette and a random stream. Shapes go
 * into numbered slots from back to front: gradient, rays, soft circles, motif shapes, then the
 * spotlight, floor disc and lower fade. Each slot hangs on the root or on one of three moving
 * bones, so the idle animation moves whole layers by keying only those bones.
 */
#include "tools/artgen/Backdrops.h"

#include "tools/artgen/Roster.h"
#include "tools/artgen/SkeletonDoc.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Returns a closed outline as a flat x, y list: 40 samples around a curve of roughly unit radius,
// scaled by `r` and moved to (x, y). A motif number without its own case gives a circle.
std::vector<double> Motif(int motif, double x, double y, double r) {
    std::vector<double> p;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * Pi * i / n;
        double px = 0, py = 0;
        switch (motif) {
        case 0: // heart
            px = 16 * std::pow(std::sin(t), 3) / 16;
            py = (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16;
            break;
        case 1: { // star
            // Four samples in a row share each corner, so the 40 samples make 10 corners, 36
            // degrees apart and alternating between outer and inner. Samples 4 to 7, for example,
            // all land at 126 degrees with radius 0.45.
            const double k = (i % 8 < 4) ? 1.0 : 0.45;
            const int j = i / 4;
            const double a = Pi / 2 + j * Pi / 5;
            px = std::cos(a) * k;
            py = std::sin(a) * k;
            break;
        }
        case 4: // leaf
            // The width factor shrinks to zero at t = Pi, which makes the lower end pointed while
            // the upper end stays round.
            px = std::sin(t) * 0.5 * std::fabs(std::cos(t / 2));
            py = std::cos(t);
            break;
        case 5: { // spark
            // The high power keeps the radius near 0.3 except close to 0, 90, 180 and 270 degrees,
            // where it rises to 1 and forms four thin points.
            const double k = 0.3 + 0.7 * std::pow(std::fabs(std::cos(2 * t)), 6);
            px = std::cos(t) * k;
            py = std::sin(t) * k;
            break;
        }
        default: // bubble, note head
            px = std::cos(t);
            py = std::sin(t) * (motif == 2 ? 0.75 : 1.0);
        }
        p.push_back(x + px * r);
        p.push_back(y + py * r);
    }
    return p;
}

} // namespace

const std::vector<std::pair<std::string, DatePalette>>& DatePalettes() {
    return CommittedRoster().dates;
}

Json BuildDateBackdrop(const DatePalette& pal, Rng rng) {
    SkeletonDoc doc;
    doc.Bone("root", "");
    doc.Bone("float", "root");
    doc.Bone("float2", "root");
    doc.Bone("rays", "root", 0, 180);
    const std::string d = "default";
    int n = 0;
    // Gives each shape a slot of its own, and later slots draw over earlier ones, so the order of
    // the calls below is the layering.
    auto put = [&](const std::string& bone, const Shape& s) {
        const std::string slot = "s" + std::to_string(n++);
        doc.Slot(slot, bone);
        doc.Put(d, slot, s);
    };
    put("root", Shape::Rect(0, 0, 540, 960).Gradient(pal.top, pal.bottom));
    // Twelve wedges 30 degrees apart, each about 17 degrees wide, fading from the centre outwards.
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        put("rays", Shape::Poly({0, 0, 260, -40, 260, 40})
                        .Place(0, 0, a)
                        .Colors({Hex(0xffffff, 0.09), Hex(0xffffff, 0), Hex(0xffffff, 0)}));
    }
    // One draw per statement: argument evaluation order differs between compilers.
    for (int i = 0; i < 10; ++i) {
        // The radius is drawn first because it limits the position: with r = 100, x stays within
        // 170 of the centre, so the circle ends inside the 540 width.
        const double r = rng.Range(30, 100);
        const double x = rng.Range(-270 + r, 270 - r);
        const double y = rng.Range(-450 + r, 450 - r);
        const double mix = rng.Unit();
        const double alpha = rng.Range(0.07, 0.16);
        put(i % 2 ? "float" : "float2",
            Shape::Circle(x, y, r).Fill(Mix(pal.accent, pal.accent2, mix).Alpha(alpha)));
    }
    for (int i = 0; i < 14; ++i) {
        const double r = rng.Range(12, 30);
        const double x = rng.Range(-235, 235);
        const double y = rng.Range(-420, 420);
        const double alpha = rng.Range(0.35, 0.7);
        put(i % 2 ? "float" : "float2", Shape::Poly(Motif(pal.motif, x, y, r))
                                            .Fill((i % 3 ? pal.accent : pal.accent2).Alpha(alpha))
                                            .Outline(Hex(0xffffff, 0.4), 2));
    }
    // A soft spotlight and a floor disc where the character stands.
    put("root", Shape::Ellipse(0, -120, 240, 300).Fill(Hex(0xffffff, 0.07)));
    put("root", Shape::Ellipse(0, -330, 230, 44)
                    .Gradient(pal.accent.Alpha(0.55), pal.top.Alpha(0.7))
                    .Outline(Hex(0xffffff, 0.35), 3));
    put("root", Shape::Rect(0, -440, 540, 80).Gradient(pal.top.Alpha(0), pal.top.Alpha(0.85)));
    AnimationDoc& idle = doc.Animation("idle", 6);
    // The two layers drift in opposite directions, and their first and last keys match so the loop
    // has no jump.
    idle.Translate("float", {{0, 0, 0}, {3, 0, 18}, {6, 0, 0}});
    idle.Translate("float2", {{0, 0, 10}, {3, 0, -8}, {6, 0, 10}});
    // A turn of 30 degrees equals the spacing of the rays, so the last frame looks like the first;
    // linear easing keeps the speed constant across the loop.
    idle.Rotate("rays", {{0, 0}, {6, 30}}, "linear");
    return doc.ToJson();
}

} // namespace artgen
