#pragma once

namespace game {

/// The player's timing preferences, each under its own key of the preference store (never in
/// the save document): an audio offset, for a device whose sound reaches the ear late (or early),
/// and a note speed, how fast notes fall. Missing, unreadable or out-of-range values read as the
/// default or the nearest allowed value; 0 ms and 1.0x play exactly as the charts are written.
namespace TimingSettings {

inline constexpr const char* OffsetKey = "AudioOffsetMs";
inline constexpr const char* NoteSpeedKey = "NoteSpeedPercent";

inline constexpr int MinOffsetMs = -200;
inline constexpr int MaxOffsetMs = 200;
inline constexpr int OffsetStepMs = 5; ///< one press of the settings' arrows

inline constexpr int MinNoteSpeedPercent = 50;
inline constexpr int MaxNoteSpeedPercent = 200;
inline constexpr int DefaultNoteSpeedPercent = 100;
inline constexpr int NoteSpeedStepPercent = 10;

/// Milliseconds the notes come later than written (negative: earlier), -200..200.
int OffsetMs();
/// Stores `ms` limited to -200..200; false when the store refused it.
bool SetOffsetMs(int ms);

/// Note speed in percent of the chart's, 50..200.
int NoteSpeedPercent();
/// Stores `percent` limited to 50..200; false when the store refused it.
bool SetNoteSpeedPercent(int percent);

/// "+15 ms", "0 ms", "-40 ms".
const char* FormatOffset(int ms, char (&buffer)[16]);
/// "1.0x", "0.5x", "1.3x".
const char* FormatNoteSpeed(int percent, char (&buffer)[16]);

} // namespace TimingSettings
} // namespace game
