#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Score.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// The synthesizer: renders scores (songs) and named sound-effect presets to PCM at
/// AudioSampleRate, stereo. The same input always gives the same samples, bit for bit.
namespace Synth {

/// Renders a whole score: exactly lengthBeats beats long, scaled down only when it would clip.
PcmData RenderScore(const Score& score);
/// The same samples quantized to 16 bits (Pcm16::From(RenderScore(score))), rendered twice, two
/// seconds at a time, so that only the result and 2 s of float per thread are held.
Pcm16 RenderScorePcm16(const Score& score);
/// A clip named `name` that reads and renders the score file on a worker thread when loaded;
/// a bad file makes the load fail with the file and field named.
std::shared_ptr<AudioClip> SongClip(std::string name, std::string scorePath);
/// Starts loading such a clip before anything asks for it (at start-up, so that its render
/// overlaps the rest); the next SongClip call for the same name and file takes it, loading or
/// loaded. Main thread. A clip started so and never asked for is dropped by the next call.
void StartSongEarly(std::string name, std::string scorePath);

/// The effect presets: confirm, touch, gameover, win, three, two, one, go, reload, shot1..3.
std::span<const std::string_view> EffectNames();
/// Renders a preset; nothing for a name that is not one.
std::optional<PcmData> RenderEffect(std::string_view name);
/// A clip of a preset, already loading on a worker, or null (logged) for an unknown name.
std::shared_ptr<AudioClip> EffectClip(std::string_view name);

/// Adds one drum hit starting at frame `start` into interleaved stereo `out`, which holds frames
/// [begin, end) (the hit is computed from its start either way).
void RenderDrum(Drum drum, float velocity, float left, float right, std::uint32_t seed, float* out,
                std::int64_t begin, std::int64_t end, std::int64_t start);

} // namespace Synth

} // namespace engine
