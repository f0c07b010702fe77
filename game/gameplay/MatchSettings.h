#pragma once

#include <string_view>

namespace game {

/// The player's match settings that live beside the save record in the preference store, each
/// under its own key ("1" on, "0" off); the save record itself is left as it is. Read once per
/// platform (so a hit can ask without touching the disk) and written through at once.
struct MatchSettings {
    /// Preference keys.
    static constexpr std::string_view HitSoundsKey = "HitSounds";
    static constexpr std::string_view ReduceFlashingKey = "ReduceFlashing";
    static constexpr std::string_view ColourBlindKey = "ColourBlindLanes";

    /// A sound on every judgement and hold tick (default on).
    bool hitSounds = true;
    /// No screen flash or shake (default off).
    bool reduceFlashing = false;
    /// The lanes and notes in a palette told apart without red and green (default off).
    bool colourBlind = false;

    /// The settings of the installed platform's store (defaults without one).
    static const MatchSettings& Current();
    /// Changes one setting and stores it; false when the store refused it (the value still applies).
    static bool SetHitSounds(bool on);
    static bool SetReduceFlashing(bool on);
    static bool SetColourBlind(bool on);
};

} // namespace game
