#include "tools/artgen/Backdrops.h"

#include "tools/artgen/SkeletonDoc.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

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
            const double k = (i % 8 < 4) ? 1.0 : 0.45;
            const int j = i / 4;
            const double a = Pi / 2 + j * Pi / 5;
            px = std::cos(a) * k;
            py = std::sin(a) * k;
            break;
        }
        case 4: // leaf
            px = std::sin(t) * 0.5 * std::fabs(std::cos(t / 2));
            py = std::cos(t);
            break;
        case 5: { // spark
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
    auto P = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int m) {
        return DatePalette{Hex(a), Hex(b), Hex(c), Hex(d), m};
    };
    static const std::vector<std::pair<std::string, DatePalette>> palettes = {
        {"BF", P(0x1e3a8a, 0x38b6ff, 0xff4757, 0xffffff, 2)},
        {"GF", P(0x8a0f2a, 0xff6f91, 0xffd23f, 0xffffff, 0)},
        {"Marlo", P(0x6a1a0a, 0xff8a3d, 0xffd23f, 0x18a59a, 2)},
        {"Juniper", P(0x2e6b3a, 0xffe08a, 0xff8fb1, 0xffffff, 4)},
        {"Brass", P(0x1d2b53, 0x4a78c2, 0xffc93c, 0xffffff, 2)},
        {"Nyx", P(0x120a2a, 0x5a2ab4, 0x3ef0ff, 0xb48cff, 1)},
        {"Rook", P(0x1a1a1a, 0x6a6a6a, 0xf4f0e6, 0xd4af37, 5)},
        {"Sable", P(0x3a1020, 0xc08a3e, 0xffd54a, 0xd7263d, 2)},
        {"Pip", P(0x0a2a3a, 0x2ec4c4, 0x45f3ff, 0xff9f1c, 5)},
        {"Tamsin", P(0x1f6a8a, 0x7fe0d0, 0xe8303a, 0xffe066, 5)},
        {"Odessa", P(0x7a3a8a, 0xffc2e0, 0xe6ecff, 0xff4fa3, 1)},
        {"Kit", P(0x6a2a0a, 0xffa24a, 0xfff1d6, 0x2e7d4f, 4)},
        {"Vesper", P(0x14081c, 0x6a1230, 0xd3203a, 0xf2e6e0, 2)},
        {"Bramble", P(0x3e6a2a, 0xf2cf6b, 0xd9453b, 0xffffff, 4)},
        {"Ziggy", P(0x3a0a4a, 0xff2fa8, 0xffd23f, 0x00d4d8, 1)},
        {"Coral", P(0x0a4a7a, 0x2ec4c4, 0xff6f61, 0xffd166, 3)},
        {"Hex", P(0x0a1a14, 0x4b2a82, 0x39ff88, 0xb48cff, 5)},
        {"Lumen", P(0x101a3a, 0x3e5c8a, 0xffd76a, 0xffffff, 1)},
        {"Moss", P(0x1a3a1e, 0x6b8e3e, 0xc2a878, 0xfff6c2, 4)},
        {"Quill", P(0x3a1a10, 0xc28a5a, 0x5ac8ff, 0xf4ead5, 4)},
        {"Rhea", P(0x0a0a2a, 0x3a2a7a, 0xffc93c, 0xfff6c2, 1)},
        {"Sprocket", P(0x4a2a1a, 0xff8c2e, 0x6fd3ff, 0xffe14d, 5)},
        {"Thistle", P(0x1a0a24, 0xa25ad9, 0xe8303a, 0xc0c0c0, 1)},
        {"Wren", P(0x3a6ea5, 0xd6ecff, 0xe8503a, 0xffd23f, 4)},
        {"Yara", P(0x4a0a14, 0xd7263d, 0xffc1d3, 0xffd54a, 0)},
    };
    return palettes;
}

Json BuildDateBackdrop(const DatePalette& pal, Rng rng) {
    SkeletonDoc doc;
    doc.Bone("root", "");
    doc.Bone("float", "root");
    doc.Bone("float2", "root");
    doc.Bone("rays", "root", 0, 180);
    const std::string d = "default";
    int n = 0;
    auto put = [&](const std::string& bone, const Shape& s) {
        const std::string slot = "s" + std::to_string(n++);
        doc.Slot(slot, bone);
        doc.Put(d, slot, s);
    };
    put("root", Shape::Rect(0, 0, 540, 960).Gradient(pal.top, pal.bottom));
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        put("rays", Shape::Poly({0, 0, 260, -40, 260, 40})
                        .Place(0, 0, a)
                        .Colors({Hex(0xffffff, 0.09), Hex(0xffffff, 0), Hex(0xffffff, 0)}));
    }
    // One draw per statement: argument evaluation order differs between compilers.
    for (int i = 0; i < 10; ++i) {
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
    idle.Translate("float", {{0, 0, 0}, {3, 0, 18}, {6, 0, 0}});
    idle.Translate("float2", {{0, 0, 10}, {3, 0, -8}, {6, 0, 10}});
    idle.Rotate("rays", {{0, 0}, {6, 30}}, "linear");
    return doc.ToJson();
}

} // namespace artgen
