#pragma once

#include "game/ui/UIPanel.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

/// The notice popup: a short message that closes itself after a while ("No Internet!",
/// "Coming soon"). Showing it while open reuses it with the new message and restarts its timer.
class PopupWarning : public engine::Cloneable<PopupWarning, UIPanel> {
public:
    /// The message text (default: the Text at "Box/MessageText").
    engine::Handle<engine::Text> MessageText;

    UI_PANEL GetID() const override { return UI_PANEL::PopupWarning; }
    /// Opens the popup with `message` and closes it after `duration` seconds.
    static void Show(const std::string& message, float duration);
    using UIPanel::OnAppear;
    /// The base appearance with a timed close after `duration` s, then the message.
    void OnAppear(const std::string& message, float duration);
    /// Holds `message` while hidden and has its texts made ready, so that showing that message
    /// (made ahead with GUIManager::Prepare) rasterises nothing then.
    void KeepReady(std::string message);

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("MessageText", MessageText); }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};

} // namespace game
