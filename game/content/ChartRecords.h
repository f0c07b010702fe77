#pragma once

#include "game/core/Enums.h"

#include <vector>

// The records of a song chart: plain data, read by gameplay and never changed. Times are in
// seconds unless a field says otherwise.

namespace game {

/// One note of a section.
struct SectionNotes {
    /// Match-clock time at which the note is released at the top of its lane, seconds.
    float timeStart = 0;
    /// Lane code -7..7: the lane and the owner (ChartMath::ReadLaneCode).
    int pos = 0;
    /// Hold length in milliseconds; 0 for a tap note.
    float length = 0;
};

/// One section of a chart.
struct Notes {
    /// Section length as authored, in steps; not read by the game (default 16).
    int lengthInSteps = 16;
    /// Lane codes 0..3 belong to the player when true, 4..7 when false.
    bool mustHitSection = false;
    /// Raw authored note data ([ms, lane, holdMs] each); not read by the game.
    std::vector<std::vector<float>> sectionNotes;
    /// The notes the game plays, in release order (non-decreasing timeStart).
    std::vector<SectionNotes> sectionData;
};

/// One chart: a song at one difficulty.
struct Song {
    /// Extra wait before the audio starts, seconds.
    float noteDelay = 0;
    /// Clip position at which playback starts when this chart opens a match, seconds.
    float startTime = 0;
    /// When > 0 the chart ends once the match clock passes it, seconds; otherwise after its last section.
    float endTime = 0;
    /// The sections in play order.
    std::vector<Notes> notes;
    /// Tempo, beats per minute (> 0).
    float bpm = 120;
    /// Scroll-speed factor of the notes (> 0).
    float speed = 1;
};

/// The file wrapper of a chart, `{"song": {...}}`; nothing in the game reads it.
struct SongData {
    /// The chart.
    Song song;
};

/// One difficulty of a song; `SongConfig::Datas[d]` serves difficulty d.
struct SongDiff {
    /// Gold paid for winning this song at this difficulty.
    int Reward = 0;
    /// The difficulty this entry was authored for; a label only, the game selects by position.
    Difficult Diff = Difficult::EASY;
    /// The chart.
    Song SongData;
};

} // namespace game
