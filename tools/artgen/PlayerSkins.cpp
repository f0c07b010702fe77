/*
 * Builds the two families of player-side looks, the BF and GF rows, from tables of packed 0xRRGGBB
 * colours and enum choices. Each row goes through Wear to become an Outfit, and PlayerSkinLooks
 * then turns the row into a Look with a single skin called "default" and a callback that draws the
 * props. That callback runs later, when a Humanoid exists, so it carries its own copies of the
 * colours it needs. Row order fixes both the order of the returned looks and which random draw
 * each BF row receives.
 */
#include "tools/artgen/Props.h"
#include "tools/artgen/Roster.h"

namespace artgen {

namespace {

using TS = TopStyle;
using B = BottomStyle;
using P = Pattern;

// Packs one table row into an Outfit, converting every packed colour with Hex. Extras are bit
// flags joined with |, as in Cap | Sunglasses, and share the one extraC. Rows without a pattern or
// a bottom pass 0 for that colour, which Hex turns into black.
Outfit Wear(TS top, std::uint32_t topC, std::uint32_t trimC, P pattern, std::uint32_t patC, B bottom,
            std::uint32_t botC, std::uint32_t shoeC, unsigned extras, std::uint32_t extraC) {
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

// The game draws the player's character at 0.35, so its skins are authored that much larger
// and end up the size of everyone else.
constexpr double PlayerScale = 1.0 / 0.35;

// One BF row. When gloves is true the mic colour is never drawn, because the gloves take the
// microphone's place.
struct BfSkin {
    const char* name;
    std::uint32_t skin, hair, eyes, mic, leather;
    Outfit outfit;
    bool gloves;
};

// One GF row. Unlike the BF rows, which are all Spiky, each row picks its own hair style.
struct GfSkin {
    const char* name;
    std::uint32_t skin, hair, eyes, pompom;
    HairStyle hair2;
    Outfit outfit;
};

} // namespace

// Takes the generator by value and draws from it once per BF row; the GF rows draw nothing.
std::vector<Look> PlayerSkinLooks(Rng rng) {
    std::vector<Look> out;
    const BfSkin bfs[] = {
        {"BF_Default", 0xf6cfa8, 0x2f6fdc, 0x38b6ff, 0xff4757, 0x6b3f2a,
         Wear(TS::Tee, 0xff4757, 0xffffff, P::None, 0, B::Pants, 0x2f3a8f, 0xff4757, Cap, 0xff4757), false},
        {"BF_Neo", 0xf6cfa8, 0xff3da8, 0x3ef0ff, 0x3ef0ff, 0x1b1a2e,
         Wear(TS::Jacket, 0x14141e, 0x3ef0ff, P::Sparkle, 0xff3da8, B::Pants, 0x2d1b4a, 0x3ef0ff,
              Cap | Sunglasses, 0x3ef0ff),
         false},
        {"BF_Origin", 0xf6cfa8, 0x1e3a8a, 0x2f6fdc, 0xc0c0c0, 0x8a5a2a,
         Wear(TS::Tee, 0xffffff, 0x2f6fdc, P::Stripes, 0x2f6fdc, B::Pants, 0x3b6fb6, 0xe8303a, Cap, 0x2f6fdc),
         false},
        {"BF_Alter", 0xf0c49c, 0x3ad17a, 0xb48cff, 0xb48cff, 0x2a2a3a,
         Wear(TS::Hoodie, 0x7b3fe4, 0x3ad17a, P::Check, 0x5a2ab4, B::Shorts, 0x1b1a2e, 0x3ad17a, Beanie,
              0x3ad17a),
         false},
        {"BF_Dark", 0xe8d2c8, 0x2a2a34, 0xff3b3b, 0xff3b3b, 0x111111,
         Wear(TS::Hoodie, 0x16161c, 0xff3b3b, P::None, 0, B::Pants, 0x22222a, 0x16161c, Cap, 0x22222a),
         false},
        {"BF_Box", 0xf6cfa8, 0x2f6fdc, 0x38b6ff, 0xffd23f, 0xe8303a,
         Wear(TS::Tank, 0xffd23f, 0xe8303a, P::None, 0, B::Shorts, 0xe8303a, 0xffffff, Headband | Belt,
              0xe8303a),
         true},
    };
    for (const BfSkin& s : bfs) {
        Look l;
        l.name = s.name;
        l.skin = Hex(s.skin);
        l.hair = Hex(s.hair);
        l.eyes = Hex(s.eyes);
        l.hairStyle = HairStyle::Spiky;
        l.energy = 1.2;
        l.browTilt = 4;
        l.headR = 42;
        // Only the BF looks get this scale, about 2.857; drawn at 0.35 it comes back to 1. The GF
        // looks keep the default rootScale of Look.
        l.rootScale = PlayerScale;
        l.legLen *= rng.Range(1.0, 1.0001);
        l.skins = {{"default", s.outfit}};
        const Rgb mic = Hex(s.mic), leather = Hex(s.leather);
        const bool gloves = s.gloves;
        // Captures by value, since the table and these locals are gone once the function returns
        // and the callback outlives them.
        l.props = [mic, leather, gloves](Humanoid& h, const std::string& skin, const Outfit&) {
            // Gloves and microphone exclude each other: both draw into the propHandL slot.
            if (gloves) {
                props::BoxingGloves(h, skin, Hex(0xe8303a));
            } else {
                props::Microphone(h, skin, "L", mic);
            }
            props::Holster(h, skin, leather);
        };
        out.push_back(l);
    }
    const GfSkin gfs[] = {
        {"GF_Default", 0xffdcc8, 0xc8203e, 0x2fae6a, 0xffd23f, HairStyle::Wavy,
         Wear(TS::Dress, 0xff3d6e, 0xffffff, P::Dots, 0xffc1d3, B::None, 0, 0xd01e4e, HairBow | Earrings,
              0xffffff)},
        {"GF_Neo", 0xffdcc8, 0xff3da8, 0x3ef0ff, 0x3ef0ff, HairStyle::Ponytail,
         Wear(TS::Jacket, 0x3ef0ff, 0x14141e, P::None, 0, B::Skirt, 0xff3da8, 0x14141e, Sunglasses | Boots,
              0x14141e)},
        {"GF_Origin", 0xffdcc8, 0xb5562a, 0x2f6fdc, 0xe8303a, HairStyle::Pigtails,
         Wear(TS::Tee, 0xffffff, 0xe8303a, P::Stripes, 0xe8303a, B::Skirt, 0x2f6fdc, 0xe8303a, HairBow,
              0xe8303a)},
        {"GF_Sexy", 0xffdcc8, 0x8a0f2a, 0x2fae6a, 0xffd54a, HairStyle::Wavy,
         Wear(TS::Gown, 0x9a0f34, 0xffd54a, P::Sparkle, 0xffd0dc, B::None, 0, 0x9a0f34,
              Gloves | Necklace | Earrings | HairFlower, 0x14141e)},
        {"GF_Alter", 0xf6cfa8, 0x3ad17a, 0xb48cff, 0xb48cff, HairStyle::Bob,
         Wear(TS::Hoodie, 0x9fe8d0, 0x7b3fe4, P::Stars, 0x7b3fe4, B::Shorts, 0x2a2a3a, 0x7b3fe4, Beanie,
              0x7b3fe4)},
        {"GF_Dark", 0xeedad2, 0x2a1540, 0xb03bff, 0x7b3fe4, HairStyle::Long,
         Wear(TS::Dress, 0x16121e, 0x7b3fe4, P::Stars, 0x7b3fe4, B::None, 0, 0x16121e, Boots | Necklace,
              0x7b3fe4)},
    };
    for (const GfSkin& s : gfs) {
        Look l;
        l.name = s.name;
        l.skin = Hex(s.skin);
        l.hair = Hex(s.hair);
        l.eyes = Hex(s.eyes);
        l.hairStyle = s.hair2;
        l.lashes = true;
        l.cheerIdle = true;
        l.hairLength = 0.85;
        // These three sizes scale the defaults of Look, so a change to those defaults carries
        // through here, whereas the BF headR is a fixed 42.
        l.shoulderW *= 0.92;
        l.hipW *= 0.92;
        l.headR *= 1.02;
        l.skins = {{"default", s.outfit}};
        const Rgb pompom = Hex(s.pompom);
        l.props = [pompom](Humanoid& h, const std::string& skin, const Outfit&) {
            props::PomPoms(h, skin, pompom);
        };
        out.push_back(l);
    }
    return out;
}

} // namespace artgen
