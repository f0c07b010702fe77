#pragma once

#include "tools/artgen/Paint.h"

#include <functional>
#include <string>
#include <vector>

namespace artgen {

class Humanoid;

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

/// Everything that makes one character: proportions, colours, hair, face, outfits, props.
struct Look {
    std::string name;
    double headR = 40, headAspect = 1.0; // head radius and height / width
    double torsoH = 72, shoulderW = 66, hipW = 58, legLen = 78, armLen = 62, limb = 15;
    Rgb skin = Hex(0xf6c9a4), hair = Hex(0x4a2c1a), eyes = Hex(0x3a7bd5), lips = Hex(0xd2596b);
    HairStyle hairStyle = HairStyle::Short;
    double hairVolume = 1.0, hairLength = 1.0;
    double eyeSize = 1.0;
    bool lashes = false, freckles = false, robot = false, blush = true;
    double energy = 1.0; ///< how wide the singing poses swing
    double browTilt = 0; ///< degrees, positive looks determined
    /// The skins: one ("default") for characters that cannot be dated, else basic/outfit1/outfit2.
    std::vector<std::pair<std::string, Outfit>> skins;
    /// Draws the character's own props (hats, instruments, pets) into the given skin.
    std::function<void(Humanoid&, const std::string& skin, const Outfit&)> props;
    /// Whole-skeleton scale on the root bone (the player's skins are drawn at 0.35 in game).
    double rootScale = 1.0;
    bool cheerIdle = false; ///< the companion's bouncing cheer instead of breathing
};

} // namespace artgen
