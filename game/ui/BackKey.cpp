#include "game/ui/BackKey.h"

#include "game/core/Context.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickResolver.h"

#include <array>
#include <string>
#include <string_view>

namespace game {
namespace {

constexpr std::array<std::string_view, 4> BackKeys{"escape", "p", "ac_back", "pad_start"};
// Keys that type a character: while a text field takes text they are text, not a way back.
constexpr std::string_view TypingBackKey = "p";

// The controls that go back, by the names the panels give them, most specific first: resuming or
// closing a popup, leaving a screen, pausing a match.
constexpr std::array<std::string_view, 7> BackControls{"ButtonResume", "ButtonClose", "CloseButton", "Close",
                                                       "ButtonBack",   "BackToMain",  "ButtonPause"};

engine::GameObject* FindActive(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (!object.IsActiveInHierarchy()) {
            continue;
        }
        if (object.name == name) {
            return &object;
        }
        if (engine::GameObject* found = FindActive(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

namespace BackKey {

bool Pressed(const engine::Input& input) {
    for (std::string_view key : BackKeys) {
        if (key == TypingBackKey && input.TextEntry()) {
            continue;
        }
        if (input.GetKeyDown(key)) {
            return true;
        }
    }
    return !Context::isPlaying && input.GetKeyDown("pad_b");
}

bool PressBackControl(UIPanel& panel) {
    for (std::string_view name : BackControls) {
        engine::GameObject* control = FindActive(panel.GetTransform(), name);
        if (!control) {
            continue;
        }
        // The key goes where a press would: not to a control that is hidden, disabled, fading out
        // or covered.
        std::string why;
        engine::Button* button = control->GetComponent<engine::Button>();
        if (button && engine::ResolveUiClick(*control, why)) {
            button->onClick.Invoke();
            return true;
        }
    }
    return false;
}

void Handle(GUIManager& gui, const engine::Input& input) {
    if (!Pressed(input)) {
        return;
    }
    // Top first: the first back control that a press would reach. A control under a popup's dim
    // is covered, so a popup without one keeps the key; an overlay that lets presses through
    // (the countdown, a notice) lets the key through too.
    const auto& popups = gui.ShowingPopups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if (UIPanel* popup = it->Get(); popup && PressBackControl(*popup)) {
            return;
        }
    }
    if (UIPanel* screen = gui.GetCurrentScreen()) {
        PressBackControl(*screen);
    }
}

} // namespace BackKey
} // namespace game
