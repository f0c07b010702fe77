#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <optional>

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace engine {

class Input;
class SdlVideo;

/// Turns SDL events into engine input, every pointer through one path mapped through the
/// letterbox: the mouse (and a pen, which SDL reports as a mouse or a touch), the first finger down
/// (further fingers are ignored until it lifts), keys (names as Input documents them), the wheel,
/// and a gamepad: its buttons are keys ("pad_a", "pad_left", "pad_start"…) and, while the game lets
/// it (Input::GamepadDrivesPointer), its d-pad or left stick moves a virtual pointer that A presses.
/// F11 and Alt+Enter toggle desktop fullscreen; focus loss or minimising calls the pause callback
/// with true, coming back with false.
class SdlInputPump {
public:
    /// Speed of the gamepad's virtual pointer at full tilt, design pixels a second (default 900).
    float pointerSpeed = 900;

    explicit SdlInputPump(SdlVideo& video);
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

    /// Called with true when the window goes to the background, false when it returns.
    void SetPauseCallback(std::function<void(bool)> callback) { onPause = std::move(callback); }
    /// Feeds every pending event to `input`; false once the player asked to quit.
    bool Poll(Input& input);
    /// Rumbles the gamepad: low and high frequency strength 0..1 for `milliseconds`.
    void Rumble(float low, float high, int milliseconds);

private:
    void Handle(const SDL_Event& e, Input& input, bool& quit);
    /// Text input and dropped files; false for every other event.
    bool HandleTextOrDrop(const SDL_Event& e, Input& input);
    void MoveVirtualPointer(Input& input);

    SdlVideo& video;
    std::function<void(bool)> onPause;
    SDL_GameController* pad = nullptr;
    std::optional<long long> finger; // the touch that plays the pointer
    Vector2 virtualPointer{270, 700};
    bool padPressed = false;
    std::uint64_t lastPoll = 0;
};

} // namespace engine
