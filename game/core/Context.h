#pragma once

#include "engine/time/RoutineRunner.h"
#include "game/core/ContentIds.h"
#include "game/core/Enums.h"

#include <functional>

namespace engine {
class Component;
}

namespace game {

/// The player's current choice, carried from the menus into the match and back. Process-wide,
/// never saved; the defaults hold from process start and scene loads do not reset them.
struct Context {
    /// A match is running and not paused (default false); the match loop and notes idle otherwise.
    static inline bool isPlaying = false;
    /// Mode of the current or next match (default FREE_PLAY).
    static inline MODE_PLAY modePlay = MODE_PLAY::FREE_PLAY;
    /// The song being played (default Tutorial).
    static inline Vexa_Song selectedSong = Vexa_Song::Tutorial;
    /// The week being played; read only in story mode (default Week0).
    static inline Vexa_Week selectedWeek = Vexa_Week::Week0;
    /// Difficulty of the match (default EASY).
    static inline Difficult selectedDiff = Difficult::EASY;
    /// The free-play list was opened through the top-hits entry (default false).
    static inline bool IsHot = false;
    /// The free-play list has not been built yet in this process (default true).
    static inline bool FistTimeInFree = true;
    /// The character whose dating progress this match advances; BF means none (default BF).
    static inline Vexa_Character WillShowDateUnlock = Vexa_Character::BF;

    /// Calls `callback` once after `delay` seconds of game time (through Yielders::Get, so rounded
    /// to hundredths; a delay of 0 still waits for the next frame), as a routine of `owner`. If the
    /// owner is deactivated or destroyed first, the callback never runs, even if the owner comes
    /// back. An inactive owner refuses the routine (the engine warns) and none is returned.
    static engine::RoutineId IECallback(engine::Component& owner, float delay,
                                        std::function<void()> callback);
};

} // namespace game
