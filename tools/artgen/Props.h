#pragma once

#include "tools/artgen/Humanoid.h"

#include <functional>
#include <string>
#include <vector>

namespace artgen::props {

// Each draws one character's signature prop into `skin`. Hand props are drawn in the hand's
// frame, which is upright in the setup pose; hat props sit on the hat bone above the head.

void Drumsticks(Humanoid& h, const std::string& skin);
void Ukulele(Humanoid& h, const std::string& skin);
void FlowerCrown(Humanoid& h, const std::string& skin, Rgb petals);
void CaptainHat(Humanoid& h, const std::string& skin);
void Trumpet(Humanoid& h, const std::string& skin);
void Mustache(Humanoid& h, const std::string& skin, Rgb color);
void Headphones(Humanoid& h, const std::string& skin, Rgb color);
void RookCap(Humanoid& h, const std::string& skin, Rgb color);
void Microphone(Humanoid& h, const std::string& skin, const std::string& hand, Rgb color);
void Antenna(Humanoid& h, const std::string& skin);
void Skateboard(Humanoid& h, const std::string& skin, Rgb deck);
void Tiara(Humanoid& h, const std::string& skin);
void FoxEars(Humanoid& h, const std::string& skin, Rgb fur);
void Violin(Humanoid& h, const std::string& skin);
void Cape(Humanoid& h, const std::string& skin, Rgb outside, Rgb inside);
void StrawHat(Humanoid& h, const std::string& skin);
void StarShades(Humanoid& h, const std::string& skin, Rgb color);
void PlatformBoots(Humanoid& h, const std::string& skin, Rgb color);
void Surfboard(Humanoid& h, const std::string& skin, Rgb color);
void WitchHat(Humanoid& h, const std::string& skin, Rgb color, Rgb circuit);
void Lantern(Humanoid& h, const std::string& skin);
void Beard(Humanoid& h, const std::string& skin, Rgb color);
void RangerHat(Humanoid& h, const std::string& skin, Rgb color);
void FeatherPen(Humanoid& h, const std::string& skin, Rgb color);
void Telescope(Humanoid& h, const std::string& skin);
void StarryShawl(Humanoid& h, const std::string& skin, Rgb color);
void Wrench(Humanoid& h, const std::string& skin);
void Goggles(Humanoid& h, const std::string& skin, Rgb lens);
void Binoculars(Humanoid& h, const std::string& skin);
void Bird(Humanoid& h, const std::string& skin, Rgb color);
void Rose(Humanoid& h, const std::string& skin);
void Holster(Humanoid& h, const std::string& skin, Rgb leather);
void PomPoms(Humanoid& h, const std::string& skin, Rgb color);
void BoxingGloves(Humanoid& h, const std::string& skin, Rgb color);

} // namespace artgen::props

namespace artgen {

/// A prop the roster can name, and how it is drawn from a roster entry.
struct PropKind {
    std::string name;                ///< as the roster names it ("flowerCrown")
    std::vector<std::string> colors; ///< the roster fields of its colours, in the order it takes them
    bool held = false;               ///< held in the hand the roster names ("hand": "L" or "R")
    std::function<void(Humanoid&, const std::string& skin, const Outfit&, const std::string& hand,
                       const std::vector<Rgb>& colors)>
        draw;
};

/// The kind named `name`, or null when there is none.
const PropKind* FindPropKind(const std::string& name);

} // namespace artgen
