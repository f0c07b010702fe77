#include "tools/artgen/Roster.h"

#include "tools/artgen/Props.h"

namespace artgen {

namespace {

using P = Pattern;
using B = BottomStyle;
using TS = TopStyle;
using HS = HairStyle;

Outfit O(TS top, std::uint32_t topC, std::uint32_t trimC, P pattern, std::uint32_t patC, B bottom,
         std::uint32_t botC, std::uint32_t shoeC, unsigned extras = ExtraNone,
         std::uint32_t extraC = 0xffffff) {
    Outfit o;
    o.top = top;
    o.topColor = Hex(topC);
    o.trimColor = Hex(trimC);
    o.pattern = pattern;
    o.patternColor = Hex(patC);
    o.bottom = bottom;
    o.bottomColor = Hex(botC);
    o.shoeColor = Hex(shoeC);
    o.extras = extras;
    o.extraColor = Hex(extraC);
    return o;
}

Look Person(const char* name, std::uint32_t skin, std::uint32_t hair, HS style, std::uint32_t eyes) {
    Look l;
    l.name = name;
    l.skin = Hex(skin);
    l.hair = Hex(hair);
    l.hairStyle = style;
    l.eyes = Hex(eyes);
    return l;
}

void Datable(Look& l, Outfit basic, Outfit one, Outfit two) {
    l.skins = {{"basic", basic}, {"outfit1", one}, {"outfit2", two}};
}

void Single(Look& l, Outfit o) {
    l.skins = {{"default", o}};
}

// Small per-character differences so no two share a silhouette exactly.
void Build(Look& l, Rng& rng, double height, double width, double head) {
    l.legLen *= height * rng.Range(0.98, 1.02);
    l.torsoH *= height * rng.Range(0.98, 1.02);
    l.armLen *= height;
    l.shoulderW *= width;
    l.hipW *= width;
    l.headR *= head;
}

} // namespace

std::vector<Look> CharacterLooks(Rng rng) {
    namespace pr = props;
    std::vector<Look> out;
    auto add = [&](Look l) { out.push_back(std::move(l)); };

    {
        Look l = Person("GF", 0xffdcc8, 0xc8203e, HS::Wavy, 0x2fae6a);
        l.lashes = true;
        l.cheerIdle = true;
        l.hairLength = 0.85;
        Build(l, rng, 1.0, 0.92, 1.02);
        Single(l, O(TS::Dress, 0xff3d6e, 0xffffff, P::Dots, 0xffc1d3, B::None, 0, 0xd01e4e,
                    HairBow | Earrings, 0xffffff));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::PomPoms(h, s, Hex(0xffd23f)); };
        add(l);
    }
    {
        Look l = Person("Marlo", 0xe3a878, 0x2b1a14, HS::Spiky, 0xd98a1e);
        l.energy = 1.35;
        l.browTilt = 10;
        Build(l, rng, 1.02, 1.08, 1.0);
        Datable(
            l, O(TS::Tank, 0xff7b2e, 0xffffff, P::None, 0, B::Shorts, 0x3b6fb6, 0xf2f2f2, Headband, 0xe8303a),
            O(TS::Hoodie, 0x18a59a, 0xffffff, P::Stripes, 0x0e6e67, B::Pants, 0x262a3a, 0xff5a3d, Headband,
              0xffd23f),
            O(TS::Jacket, 0x1e1e28, 0xe8303a, P::None, 0, B::Pants, 0x8c1d2a, 0x111111, Sunglasses | Necklace,
              0xc0c0c0));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::Drumsticks(h, s); };
        add(l);
    }
    {
        Look l = Person("Juniper", 0xffe2cc, 0xe07a2f, HS::Wavy, 0x4caf50);
        l.freckles = true;
        l.lashes = true;
        l.hairLength = 1.0;
        Build(l, rng, 0.95, 0.95, 1.03);
        Datable(l, O(TS::Dress, 0xffd84a, 0xffffff, P::Flowers, 0xff8fb1, B::None, 0, 0x9a5b2a),
                O(TS::Overalls, 0x5b8fd6, 0xfff1e0, P::None, 0, B::Pants, 0x5b8fd6, 0xe85d75, HairFlower,
                  0xff6f91),
                O(TS::Sweater, 0xc8a2ff, 0xffffff, P::Dots, 0xffffff, B::LongSkirt, 0x4e9a5e, 0x6b3f2a,
                  Necklace, 0xffc93c));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Ukulele(h, s);
            pr::FlowerCrown(h, s, o.top == TS::Dress ? Hex(0xff6f91) : Hex(0xffffff));
        };
        add(l);
    }
    {
        Look l = Person("Brass", 0xc98b5e, 0xe8e8e8, HS::Short, 0x3a6ea5);
        l.energy = 0.85;
        l.browTilt = 6;
        l.torsoH = 82;
        Build(l, rng, 1.0, 1.22, 1.02);
        Single(l, O(TS::Suit, 0x1d2b53, 0xf4f6fb, P::None, 0, B::Pants, 0x1d2b53, 0x111111, Belt | Gloves,
                    0xffffff));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) {
            pr::CaptainHat(h, s);
            pr::Trumpet(h, s);
            pr::Mustache(h, s, Hex(0xe8e8e8));
        };
        add(l);
    }
    {
        Look l = Person("Nyx", 0xf3dbe4, 0x2a1540, HS::Bob, 0x9b5cff);
        l.lashes = true;
        l.energy = 0.9;
        l.browTilt = -4;
        Build(l, rng, 0.98, 0.9, 1.0);
        Datable(l, O(TS::Hoodie, 0x1b1a2e, 0x9b5cff, P::Stars, 0xb48cff, B::Pants, 0x2d2b45, 0x9b5cff),
                O(TS::Tank, 0x7b3fe4, 0x1b1a2e, P::None, 0, B::Skirt, 0x1b1a2e, 0x1b1a2e, Boots | Necklace,
                  0xc0c0ff),
                O(TS::Jacket, 0x00d4d8, 0x1b1a2e, P::Sparkle, 0xffffff, B::Pants, 0x1b1a2e, 0xffffff,
                  Earrings, 0x00ffe0));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Headphones(h, s, o.top == TS::Jacket ? Hex(0xff3da8) : Hex(0x3ef0ff));
        };
        add(l);
    }
    {
        Look l = Person("Rook", 0x8d5a3b, 0x161616, HS::Buzz, 0x5a3a22);
        l.energy = 0.8;
        l.browTilt = 8;
        l.blush = false;
        Build(l, rng, 1.12, 1.0, 0.95);
        Datable(l,
                O(TS::Vest, 0x202020, 0xffffff, P::None, 0, B::Pants, 0x3a3a3a, 0x111111, Glasses, 0x202020),
                O(TS::Sweater, 0xf4f0e6, 0x202020, P::Check, 0x202020, B::Pants, 0x202020, 0x6b3f2a, Glasses,
                  0x202020),
                O(TS::Suit, 0x111111, 0xffffff, P::None, 0, B::Pants, 0x111111, 0x111111, Bowtie | Glasses,
                  0xd4af37));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::RookCap(h, s, o.top == TS::Sweater ? Hex(0x222222) : Hex(0xf4f0e6));
        };
        add(l);
    }
    {
        Look l = Person("Sable", 0x6b3f2a, 0x1f120c, HS::Curly, 0xc08a3e);
        l.lashes = true;
        l.energy = 1.2;
        l.hairVolume = 1.1;
        Build(l, rng, 1.04, 0.95, 1.0);
        Datable(
            l,
            O(TS::Dress, 0xe8b632, 0xffffff, P::Sparkle, 0xfff6c2, B::None, 0, 0x7a1f35, Earrings, 0xffd54a),
            O(TS::Jacket, 0xd7263d, 0x1b1b1b, P::None, 0, B::Pants, 0x1b1b1b, 0xd7263d, Earrings | Necklace,
              0xffd54a),
            O(TS::Gown, 0x0f8a5f, 0xffffff, P::Sparkle, 0x9fffd6, B::None, 0, 0x0f8a5f, Gloves | Necklace,
              0xffffff));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Microphone(h, s, "R", o.top == TS::Gown ? Hex(0x0f8a5f) : Hex(0xd7263d));
        };
        add(l);
    }
    {
        Look l = Person("Pip", 0xa8bccf, 0x000000, HS::Bald, 0x45f3ff);
        l.robot = true;
        l.headAspect = 0.9;
        l.limb = 13;
        Build(l, rng, 0.9, 1.0, 1.05);
        Single(l, O(TS::Armor, 0xff9f1c, 0x5b6b7a, P::Circuit, 0x45f3ff, B::Pants, 0x7d8fa3, 0x37474f, Gloves,
                    0x5b6b7a));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::Antenna(h, s); };
        add(l);
    }
    {
        Look l = Person("Tamsin", 0xf1c27d, 0x1fb5a8, HS::Swoop, 0x7a4a2a);
        l.energy = 1.25;
        Build(l, rng, 1.0, 0.95, 1.0);
        Datable(l,
                O(TS::Tee, 0xffffff, 0xe8303a, P::Stripes, 0xe8303a, B::Shorts, 0xc2a878, 0x222222, Cap,
                  0xe8303a),
                O(TS::Hoodie, 0x5cc94e, 0x222222, P::None, 0, B::Pants, 0x5a5f6e, 0xffffff, Beanie, 0xffb02e),
                O(TS::Jacket, 0x4a78c2, 0xffffff, P::None, 0, B::Pants, 0x222222, 0xe8303a, Sunglasses,
                  0x222222));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Skateboard(h, s, o.top == TS::Hoodie ? Hex(0xff6b3d) : Hex(0x7b3fe4));
        };
        add(l);
    }
    {
        Look l = Person("Odessa", 0xffe8d8, 0xf2e6c9, HS::Bun, 0x3d7bd9);
        l.lashes = true;
        l.energy = 0.9;
        Build(l, rng, 1.02, 0.88, 1.0);
        Datable(
            l,
            O(TS::Dress, 0xff9ccf, 0xffffff, P::Sparkle, 0xffffff, B::None, 0, 0xffffff, Necklace, 0xe6ecff),
            O(TS::Gown, 0xb49cff, 0xffffff, P::Sparkle, 0xffffff, B::None, 0, 0xb49cff, Gloves | Earrings,
              0xffffff),
            O(TS::Sweater, 0x9fe8d0, 0xffffff, P::None, 0, B::Skirt, 0xff9ccf, 0xffffff, Necklace | Earrings,
              0xffc93c));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::Tiara(h, s); };
        add(l);
    }
    {
        Look l = Person("Kit", 0xffe0bd, 0xf07a22, HS::Short, 0xe0a020);
        l.energy = 1.3;
        Build(l, rng, 0.92, 0.92, 1.06);
        Datable(
            l, O(TS::Hoodie, 0xf07a22, 0xffffff, P::None, 0, B::Shorts, 0x5a3a22, 0x3a2a1a),
            O(TS::Tee, 0xfff1d6, 0xf07a22, P::Dots, 0xf07a22, B::Skirt, 0x8a4a1e, 0x8a4a1e, Scarf, 0xe8303a),
            O(TS::Jacket, 0x2e7d4f, 0xfff1d6, P::None, 0, B::Pants, 0x4a3020, 0x222222, Scarf, 0xffd23f));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::FoxEars(h, s, Hex(0xf07a22)); };
        add(l);
    }
    {
        Look l = Person("Vesper", 0xf5e1da, 0x140d1c, HS::Long, 0xd3203a);
        l.lashes = true;
        l.energy = 0.95;
        l.browTilt = 6;
        l.hairLength = 1.1;
        Build(l, rng, 1.1, 0.9, 0.96);
        Datable(l, O(TS::Suit, 0x3a1d4a, 0xf2e6e0, P::None, 0, B::Pants, 0x1b1020, 0x111111, Tie, 0xd3203a),
                O(TS::Dress, 0x161018, 0xd3203a, P::None, 0, B::None, 0, 0x161018, Necklace, 0xd3203a),
                O(TS::Robe, 0x8a1230, 0xf2e6e0, P::None, 0, B::Pants, 0x161018, 0x161018, Gloves, 0xf2e6e0));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Cape(h, s, o.top == TS::Robe ? Hex(0x221428) : Hex(0x1a0f22), Hex(0xb3122e));
            pr::Violin(h, s);
        };
        add(l);
    }
    {
        Look l = Person("Bramble", 0xe8b48a, 0x7a4a22, HS::Short, 0x4e9a3e);
        l.freckles = true;
        l.energy = 1.1;
        Build(l, rng, 1.0, 1.1, 1.02);
        Datable(l, O(TS::Overalls, 0x4a78c2, 0xe8303a, P::Check, 0xffffff, B::Pants, 0x4a78c2, 0x6b3f2a),
                O(TS::Vest, 0x8a5a2a, 0xfff1d6, P::None, 0, B::Pants, 0x3e5a2a, 0x4a3020, Scarf, 0xe8303a),
                O(TS::Tee, 0x6fbf4a, 0xffffff, P::Flowers, 0xffe14d, B::Shorts, 0xc2a878, 0x6b3f2a, Backpack,
                  0xd98a1e));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::StrawHat(h, s); };
        add(l);
    }
    {
        Look l = Person("Ziggy", 0xd99a6c, 0xff2fa8, HS::Spiky, 0xff5ad0);
        l.energy = 1.4;
        l.hairVolume = 1.1;
        Build(l, rng, 1.05, 0.92, 1.0);
        Datable(l, O(TS::Jacket, 0xc8ccd8, 0x7b3fe4, P::Sparkle, 0xffffff, B::Pants, 0x7b3fe4, 0xffd23f),
                O(TS::Tank, 0xffd23f, 0xff2fa8, P::Stars, 0xff2fa8, B::Shorts, 0x1b1a2e, 0xff2fa8, Boots),
                O(TS::Suit, 0xffffff, 0xff2fa8, P::Sparkle, 0xff2fa8, B::Pants, 0xffffff, 0x00d4d8, Bowtie,
                  0xff2fa8));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::StarShades(h, s, o.top == TS::Tank ? Hex(0x00d4d8) : Hex(0xffd23f));
            pr::PlatformBoots(h, s, o.shoeColor);
        };
        add(l);
    }
    {
        Look l = Person("Coral", 0xc68642, 0x2ec4c4, HS::Wavy, 0x1aa3a3);
        l.lashes = true;
        l.energy = 1.15;
        Build(l, rng, 1.02, 0.95, 0.98);
        Datable(
            l, O(TS::Tank, 0xff6f61, 0xffffff, P::None, 0, B::Shorts, 0x2e86de, 0xffd166, Necklace, 0xffffff),
            O(TS::Tee, 0xffffff, 0xff6f61, P::Stripes, 0x2ec4c4, B::Skirt, 0xff6f61, 0xffffff, Sunglasses,
              0x222222),
            O(TS::Dress, 0x19c3b0, 0xffffff, P::Flowers, 0xffe14d, B::None, 0, 0xffd166, HairFlower,
              0xff6f91));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Surfboard(h, s, o.top == TS::Dress ? Hex(0xffd166) : Hex(0xff6f61));
        };
        add(l);
    }
    {
        Look l = Person("Hex", 0xf0d5c0, 0x0f3d2e, HS::Long, 0x39ff88);
        l.lashes = true;
        l.browTilt = 5;
        Build(l, rng, 1.0, 0.9, 1.0);
        Datable(
            l, O(TS::Robe, 0x4b2a82, 0x1b1030, P::Circuit, 0x39ff88, B::Pants, 0x1b1030, 0x1b1030),
            O(TS::Hoodie, 0x14141e, 0x39ff88, P::Circuit, 0x39ff88, B::Skirt, 0x4b2a82, 0x14141e, Boots),
            O(TS::Dress, 0x0f5e5a, 0x39ff88, P::Stars, 0x39ff88, B::None, 0, 0x14141e, Necklace, 0x39ff88));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::WitchHat(h, s, o.top == TS::Dress ? Hex(0x0f3d3a) : Hex(0x2a1850), Hex(0x39ff88));
        };
        add(l);
    }
    {
        Look l = Person("Lumen", 0xf0c8a8, 0xf4f4f4, HS::Buzz, 0x6a8fb0);
        l.energy = 0.7;
        l.eyeSize = 0.85;
        Build(l, rng, 0.96, 1.05, 1.04);
        Single(l, O(TS::Robe, 0x3e5c8a, 0xe8e0c8, P::Stars, 0xffe9a0, B::Pants, 0x2a3a5a, 0x4a3020, Belt,
                    0x8a5a2a));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) {
            pr::Lantern(h, s);
            pr::Beard(h, s, Hex(0xf4f4f4));
        };
        add(l);
    }
    {
        Look l = Person("Moss", 0xa86b4b, 0x2a1a10, HS::Short, 0x4e9a3e);
        l.browTilt = 4;
        Build(l, rng, 1.06, 1.05, 0.98);
        Datable(
            l, O(TS::Jacket, 0xc2a878, 0x6b8e3e, P::None, 0, B::Pants, 0x4e6b2e, 0x5a3a22, Belt, 0x5a3a22),
            O(TS::Vest, 0x6b8e3e, 0xfff1d6, P::None, 0, B::Shorts, 0xc2a878, 0x5a3a22, Backpack, 0xd98a1e),
            O(TS::Sweater, 0x3e7a4a, 0xc2a878, P::Stripes, 0x2e5a36, B::Pants, 0x3a3a3a, 0x222222, Scarf,
              0xd98a1e));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) {
            pr::RangerHat(h, s, Hex(0xb08a4a));
        };
        add(l);
    }
    {
        Look l = Person("Quill", 0xffe3d3, 0x8a3a1e, HS::Swoop, 0x5a7a3a);
        l.energy = 0.95;
        Build(l, rng, 1.04, 0.9, 1.0);
        Datable(l,
                O(TS::Sweater, 0xf4ead5, 0x8a3a1e, P::None, 0, B::Pants, 0x5a4a3a, 0x4a3020, Scarf | Glasses,
                  0xd7263d),
                O(TS::Jacket, 0x8a7a5a, 0xfff1d6, P::Check, 0x6a5a3a, B::Pants, 0x3a3a4a, 0x222222,
                  Scarf | Glasses, 0x2e6bd9),
                O(TS::Vest, 0x3a2a5a, 0xffffff, P::None, 0, B::Pants, 0x22223a, 0x111111, Scarf | Bowtie,
                  0xffc93c));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) {
            pr::FeatherPen(h, s, Hex(0x5ac8ff));
        };
        add(l);
    }
    {
        Look l = Person("Rhea", 0x8a5a44, 0x1a2050, HS::Long, 0xffc93c);
        l.lashes = true;
        l.energy = 0.9;
        Build(l, rng, 1.02, 0.9, 1.0);
        Datable(
            l, O(TS::Dress, 0x1f2a6b, 0xffc93c, P::Stars, 0xffe9a0, B::None, 0, 0x1a1a3a),
            O(TS::Sweater, 0x4a3a9a, 0xffc93c, P::Dots, 0xffe9a0, B::Pants, 0x1a1a3a, 0x1a1a3a, Earrings,
              0xffc93c),
            O(TS::Gown, 0x120f3a, 0xffc93c, P::Sparkle, 0xffe9a0, B::None, 0, 0x120f3a, Necklace, 0xffc93c));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Telescope(h, s);
            pr::StarryShawl(h, s, o.top == TS::Sweater ? Hex(0x2a6bb0) : Hex(0x6a3ab0));
        };
        add(l);
    }
    {
        Look l = Person("Sprocket", 0xf3c6a5, 0xb5562a, HS::Pigtails, 0x3d8bd9);
        l.freckles = true;
        l.energy = 1.2;
        Build(l, rng, 0.93, 1.0, 1.04);
        Datable(l, O(TS::Overalls, 0xff8c2e, 0xffffff, P::None, 0, B::Pants, 0xff8c2e, 0x4a3020),
                O(TS::Tank, 0x7a8a9a, 0xffffff, P::None, 0, B::Pants, 0x5a6b3a, 0x222222, Gloves | Belt,
                  0x3a3a3a),
                O(TS::Jacket, 0xd7263d, 0xffe14d, P::None, 0, B::Shorts, 0x3a3a4a, 0xffe14d, Belt, 0x5a3a22));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) {
            pr::Wrench(h, s);
            pr::Goggles(h, s, Hex(0x6fd3ff));
        };
        add(l);
    }
    {
        Look l = Person("Thistle", 0xfbd1b7, 0xa25ad9, HS::Mohawk, 0x8a8aa0);
        l.energy = 1.3;
        l.browTilt = 12;
        l.hairVolume = 1.2;
        Build(l, rng, 1.03, 1.0, 0.98);
        Datable(l,
                O(TS::Jacket, 0x1e1e24, 0xe8303a, P::Stars, 0xa25ad9, B::Pants, 0x8c1d2a, 0x111111,
                  Earrings | Belt, 0xc0c0c0),
                O(TS::Tank, 0xa25ad9, 0x111111, P::None, 0, B::Skirt, 0x2a2a3a, 0x111111, Boots | Necklace,
                  0xc0c0c0),
                O(TS::Hoodie, 0x2d8a4a, 0xa25ad9, P::Check, 0x1f5a30, B::Pants, 0x1e1e24, 0xa25ad9, Earrings,
                  0xc0c0c0));
        add(l);
    }
    {
        Look l = Person("Wren", 0xdeb28f, 0x6a4428, HS::Bun, 0x7a4a2a);
        l.energy = 1.05;
        Build(l, rng, 0.97, 0.95, 1.0);
        Datable(l, O(TS::Vest, 0xb8a070, 0xfff1d6, P::None, 0, B::Shorts, 0x6b5a3a, 0x5a3a22, Cap, 0x6b8e3e),
                O(TS::Sweater, 0xffd23f, 0xffffff, P::Stripes, 0xf0a020, B::Skirt, 0x4a78c2, 0x5a3a22,
                  HairBow, 0x4a78c2),
                O(TS::Jacket, 0x3a6ea5, 0xffffff, P::None, 0, B::Pants, 0x3a3a3a, 0xe8303a, Scarf, 0xe8303a));
        l.props = [](Humanoid& h, const std::string& s, const Outfit& o) {
            pr::Binoculars(h, s);
            pr::Bird(h, s, o.top == TS::Sweater ? Hex(0x4ab0ff) : Hex(0xe8503a));
        };
        add(l);
    }
    {
        Look l = Person("Yara", 0x9c6644, 0x120a08, HS::Wavy, 0x5a3010);
        l.lashes = true;
        l.hairLength = 1.2;
        Build(l, rng, 1.05, 0.9, 0.98);
        Datable(l,
                O(TS::Dress, 0xd7263d, 0xffc1d3, P::None, 0, B::LongSkirt, 0xd7263d, 0x7a1020, Earrings,
                  0xffd54a),
                O(TS::Gown, 0xf0b63a, 0xffffff, P::Sparkle, 0xfff6c2, B::None, 0, 0xf0b63a, Necklace | Gloves,
                  0xfff6c2),
                O(TS::Dress, 0xfdf6f0, 0xff6f91, P::Flowers, 0xff6f91, B::LongSkirt, 0xfdf6f0, 0xff6f91,
                  HairFlower, 0xd7263d));
        l.props = [](Humanoid& h, const std::string& s, const Outfit&) { pr::Rose(h, s); };
        add(l);
    }
    return out;
}

} // namespace artgen
