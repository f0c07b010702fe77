#pragma once

#include "engine/base/Math.h"
#include "engine/object/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Pointer and keyboard state as game code reads it during a frame. One pointer (mouse button 0,
/// the first touch or a pen) plays the finger. Positions are in the 540×960 design space, in
/// pixels, origin at the top left, y down.
///
/// Key names are lower case with spaces as underscores: "escape", "space", "left", "f11", "a",
/// "ac_back" (a phone's or browser's back). A gamepad's buttons are keys too: "pad_a", "pad_b",
/// "pad_x", "pad_y", "pad_left", "pad_right", "pad_up", "pad_down", "pad_start", "pad_back".
///
/// Events are fed between frames (by the backend or a script) and become visible at the start of
/// the next frame: a press and a release fed before the same frame are both seen in it.
class Input final : public WorldService {
public:
    explicit Input(World& world);
    ~Input() override;

    // --- what game code reads ---
    /// The pointer went down this frame.
    bool GetPointerDown() const { return downThisFrame; }
    /// The pointer is held (it went down and has not come up, or went down and up this frame).
    bool GetPointer() const { return held || downThisFrame; }
    /// The pointer came up this frame.
    bool GetPointerUp() const { return upThisFrame; }
    /// Where the pointer is (or last was), in design-space pixels.
    Vector2 PointerPosition() const { return position; }
    /// `name` was pressed this frame. Names are lower case: "escape", "space", "left", "a", "f11".
    bool GetKeyDown(std::string_view name) const;
    /// `name` is held.
    bool GetKey(std::string_view name) const;
    /// Mouse-wheel movement this frame (positive: away from the user).
    float ScrollDelta() const { return scroll; }
    /// Text typed this frame (UTF-8), in order; empty when none.
    const std::string& TextTyped() const { return typed; }
    /// Paths of files dropped on the window this frame, in order.
    const std::vector<std::string>& DroppedFiles() const { return dropped; }

    /// Whether a text field is taking typed text (a typed letter then is text, not a shortcut).
    bool TextEntry() const { return textEntry; }
    void SetTextEntry(bool on) { textEntry = on; }

    /// Whether a gamepad also moves a virtual pointer (stick and d-pad) that "pad_a" presses, as
    /// menus want; a game that reads the pad's buttons itself (a match) switches it off.
    bool GamepadDrivesPointer() const { return gamepadPointer; }
    void SetGamepadDrivesPointer(bool on) { gamepadPointer = on; }

    // --- what feeds it ---
    void FeedPointerDown(Vector2 designPosition);
    void FeedPointerMove(Vector2 designPosition);
    void FeedPointerUp(Vector2 designPosition);
    void FeedKeyDown(std::string_view name);
    void FeedKeyUp(std::string_view name);
    void FeedScroll(float delta);
    void FeedText(std::string_view utf8);
    void FeedDrop(std::string_view path);

private:
    void BeginFrame();

    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, Scroll, Text, Drop } kind;
        Vector2 position;
        std::string key;
        float amount = 0;
    };

    World& world;
    int hookId;
    std::vector<Event> queued;
    Vector2 position;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    float scroll = 0;
    bool gamepadPointer = true;
    bool textEntry = false;
    std::string typed;                 // this frame
    std::vector<std::string> dropped;  // this frame
    std::vector<std::string> keysDown; // this frame
    std::vector<std::string> keysHeld;
};

} // namespace engine
