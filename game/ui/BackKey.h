#pragma once

namespace engine {
class Input;
}

namespace game {

class GUIManager;
class UIPanel;

/// The back button on keys: Escape, P, a phone's or browser's back ("ac_back") and a gamepad's
/// Start (and B outside a match, where B picks a lane). Pressed, it works the control that goes
/// back on the top popup (closing or resuming it), or on the current screen (leaving it, or
/// pausing a match): the first one, from the top, that a press would reach. A popup that covers
/// the screen without such a control keeps the key to itself; on the main screen with nothing
/// open it does nothing.
namespace BackKey {

/// A back key went down this frame.
bool Pressed(const engine::Input& input);
/// Works `panel`'s back control when a press on it would reach it; false when it has none.
bool PressBackControl(UIPanel& panel);
/// Once a frame: acts on a back key for the panels `gui` shows.
void Handle(GUIManager& gui, const engine::Input& input);

} // namespace BackKey
} // namespace game
