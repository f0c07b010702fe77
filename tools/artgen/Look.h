#pragma once

#include "tools/artgen/Paint.h"

#include <map>
#include <string>
#include <vector>

namespace artgen {

enum class HairStyle {
    Short,
    Spiky,
    Bob,
    Long,
    Ponytail,
    Bun,
    Curly,
    Mohawk,
    Bald,
    Pigtails,
    Wavy,
    Buzz,
    Swoop
};
enum class TopStyle { Tee, Hoodie, Jacket, Dress, Tank, Sweater, Suit, Robe, Overalls, Gown, Vest, Armor };
enum class BottomStyle { Pants, Shorts, Skirt, LongSkirt, None };
enum class Pattern { None, Stripes, Dots, Stars, Circuit, Flowers, Sparkle, Check };

/// Worn extras: each one draws into its own slots.
enum Extra : unsigned {
    ExtraNone = 0,
    Scarf = 1u << 0,
    Necklace = 1u << 1,
    Glasses = 1u << 2,
    Bowtie = 1u << 3,
    Belt = 1u << 4,
    Cap = 1u << 5,
    Beanie = 1u << 6,
    HairBow = 1u << 7,
    HairFlower = 1u << 8,
    Earrings = 1u << 9,
    Headband = 1u << 10,
    Tie = 1u << 11,
    Gloves = 1u << 12,
    Sunglasses = 1u << 13,
    Boots = 1u << 14,
    Crown = 1u << 15,
    Shawl = 1u << 16,
    Backpack = 1u << 17,
};

/// What one skin wears.
struct Outfit {
    TopStyle top = TopStyle::Tee;
    Rgb topColor, trimColor;
    Pattern pattern = Pattern::None;
    Rgb patternColor;
    BottomStyle bottom = BottomStyle::Pants;
    Rgb bottomColor, shoeColor;
    unsigned extras = ExtraNone;
    Rgb extraColor;
};

/// A colour that may differ by skin.
struct SkinColor {
    Rgb other; ///< for every skin not in bySkin
    std::map<std::string, Rgb> bySkin;

    Rgb For(const std::string& skin) const {
        auto it = bySkin.find(skin);
        return it == bySkin.end() ? other : it->second;
    }
};

struct PropKind;

/// One prop a character carries: its kind, the hand it is held in ("L" or "R", for a held one)
/// and its colours in the order its kind names them.
struct PropUse {
    const PropKind* kind = nullptr;
    std::string hand;
    std::vector<SkinColor> colors;
};

/// Everything that makes one character: proportions, colours, hair, face, outfits, props. Every
/// field comes from the roster (data/roster.json) over the humanoid's defaults (data/humanoid.json).
struct Look {
    std::string name;
    double headR = 0, headAspect = 0; // head radius and height / width
    double torsoH = 0, shoulderW = 0, hipW = 0, legLen = 0, armLen = 0, limb = 0;
    Rgb skin, hair, eyes, lips;
    HairStyle hairStyle = HairStyle::Short;
    double hairVolume = 0, hairLength = 0;
    double eyeSize = 0;
    bool lashes = false, freckles = false, robot = false, blush = false;
    double energy = 0;   ///< how wide the singing poses swing
    double browTilt = 0; ///< degrees, positive looks determined
    /// The skins: one ("default") for characters that cannot be dated, else basic/outfit1/outfit2.
    std::vector<std::pair<std::string, Outfit>> skins;
    /// The character's own props (hats, instruments, pets), drawn into every skin in this order.
    std::vector<PropUse> props;
    /// Whole-skeleton scale on the root bone (the player's skins are drawn at 0.35 in game).
    double rootScale = 0;
    bool cheerIdle = false; ///< the companion's bouncing cheer instead of breathing
};

} // namespace artgen
