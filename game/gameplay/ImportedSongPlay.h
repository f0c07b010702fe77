#pragma once

#include "game/content/SongConfig.h"
#include "game/core/Context.h"

#include <memory>
#include <string>

namespace game {

/// The imported song that free play is playing instead of a catalogue song. The My songs list
/// sets it when a song of it is started; a catalogue start and the menus clear it. A catalogue
/// song played at a practice speed is set here too, as its slowed copy (with no id). The match, the
/// stage and the win screen read it; `Context::selectedSong` then names the catalogue song whose
/// stage and opponent the import borrows. Its audio starts through the catalogue songs' own path
/// (GameplayController::StartAudio, AudioAssistant::PlayGame) and adds no delay of its own, so
/// an audio offset applied on that path or to the match clock applies to imported songs as well.
struct ImportedSongPlay {
    /// The song (charts parsed, audio a decoded clip); null when a catalogue song plays.
    static inline std::shared_ptr<const SongConfig> song;
    /// Its id in the player's song library.
    static inline std::string id;
    /// The practice speed it plays at (1: normal). At any other speed nothing is kept as a best
    /// and nothing of the player's progress changes.
    static inline double speed = 1.0;

    /// A free-play match plays the imported song.
    static bool Active() { return song && Context::modePlay == MODE_PLAY::FREE_PLAY; }
    /// A free-play match at a practice speed: its result is not kept.
    static bool Practice() { return Active() && speed != 1.0; }
    static void Clear() {
        song.reset();
        id.clear();
        speed = 1.0;
    }
};

} // namespace game
