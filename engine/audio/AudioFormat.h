#pragma once

namespace engine {

/// The one sample rate of the engine, in frames per second. Clips, the mixer, the synthesizer
/// and the device all run at it, so nothing is ever resampled.
inline constexpr int AudioSampleRate = 48000;

/// The mixer's output is interleaved stereo float: left, right, left, right...
inline constexpr int AudioOutputChannels = 2;

} // namespace engine
