#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Task.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ClipSamplesBuilder;

/// False in builds without the time-stretcher (the browser build unless it brings one): then
/// only the normal speed can be played.
bool CanTimeStretch();

/// Slowest and fastest speeds TimeStretch takes.
inline constexpr double MinStretchSpeed = 0.25;
inline constexpr double MaxStretchSpeed = 4.0;

/// `in` played at `speed` with its pitch kept, into `out` (begun by this call, in `scratchFolder`
/// when not empty): round(frames / speed) frames, a sound at t seconds in `in` lands at t / speed
/// (the stretch is linear), so a chart timed on `in` plays on it with every time divided by
/// `speed`: the sound is cut where a sound starts and each part is stretched on its own, so that
/// nothing of it is heard before its place. Reads `in` from start to end (to find the starts, then
/// part by part to stretch them) and hands back its mapped pages behind it. Returns an error
/// text, or empty.
std::string TimeStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                        const std::filesystem::path& scratchFolder, StopToken stop = {});

/// The browser build's stretcher (SoundTouch), where it is built: TimeStretch's contract.
/// TimeStretch uses it where Rubber Band is not built.
bool CanSoundTouchStretch();
std::string SoundTouchStretch(const ClipSamples& in, double speed, ClipSamplesBuilder& out,
                              const std::filesystem::path& scratchFolder, StopToken stop = {});

/// A clip of `source`'s sound at `speed`, stretched once when its data is loaded (the source's
/// own loaded samples are used if it has them; otherwise it loads them for itself). Main thread.
std::shared_ptr<AudioClip> StretchedClip(const AudioClip& source, double speed,
                                         const std::filesystem::path& scratchFolder = {});

} // namespace engine
