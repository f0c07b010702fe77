#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the chart readers hand to the chart builder: every format is reduced to notes on the
// audio's own timeline (milliseconds from the first sample), per difficulty.

namespace game::songs {

/// Outside input that cannot be imported; what() names the file, the line or field, and why.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One authored note.
struct RawNote {
    /// When it reaches the target line, milliseconds of audio.
    double timeMs = 0;
    /// Lane code in the game's chart format (0..3 player lanes in a player section).
    int pos = 0;
    /// Authored hold length, milliseconds (0: a tap).
    double holdMs = 0;
    /// The owner rule of the section it came from.
    bool mustHit = true;
    /// Where it was authored ("line 42", "song.notes[3].sectionNotes[5]"), for messages.
    std::string where;
};

/// One difficulty as a reader found it.
struct RawChart {
    std::vector<RawNote> notes;
    /// First tempo of the chart, beats per minute (the countdown and the dancers follow it).
    double bpm = 120;
    /// Scroll-speed factor (formats without one get a default).
    double speed = 2.0;
    /// Seconds of silence the format asks for before the audio starts.
    double leadIn = 0;
    /// Clip position where playback starts, seconds (0 for imports).
    double startTime = 0;
    /// Where the difficulty came from ("Hard", "[Insane].osu"), for the manifest.
    std::string label;
};

/// Notes left out while reading or building, by why.
struct SkipCounts {
    int events = 0;     ///< event notes (section-based charts)
    int kinds = 0;      ///< special note kinds (to avoid, to hit for effects...)
    int mines = 0;      ///< StepMania mines
    int lifts = 0;      ///< StepMania lifts
    int otherLanes = 0; ///< lanes the game does not have (more than four keys)
    int unplayable = 0; ///< player notes one target cannot catch with the rest
    int crowded = 0;    ///< opponent notes in the same frame as another note
    std::vector<std::string> warnings;
};

/// A song as read from its files.
struct ReadSong {
    std::string title;
    std::string artist;
    /// "stepmania", "osu", "sections".
    std::string format;
    /// The audio file the chart names, resolved next to the chart ("" when it names none).
    std::string audioPath;
    /// EASY, NORMAL, HARD; absent when the source has no chart for it.
    std::array<std::optional<RawChart>, 3> charts;
    SkipCounts skipped;
    /// The chart files read, for the hash and the limits.
    std::vector<std::string> chartFiles;
};

/// The limits every import is held to.
namespace Limits {
inline constexpr long long ChartFileBytes = 64LL << 20;
inline constexpr long long AudioFileBytes = 200LL << 20;
inline constexpr int NotesPerDifficulty = 20000;
inline constexpr double AudioSeconds = 20 * 60;
/// A note may come this long after the audio ends (a late final note), or before it starts.
inline constexpr double PastAudioEndSeconds = 2;
} // namespace Limits

} // namespace game::songs
