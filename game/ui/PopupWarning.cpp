/*
 * Shows a short timed message in a single reused panel. Show gets the panel from GUIManager, which
 * lists and activates it, and OnAppear then starts the base appearance and sets the text;
 * KeepReady can put the text in place beforehand.
 */
#include "game/ui/PopupWarning.h"

#include "game/ui/GUIManager.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace game {

void PopupWarning::Awake() {
    UIPanel::Awake();
    // The path is only a fallback: a reference set by the prefab is kept.
    if (!MessageText) {
        if (engine::Transform* t = GetTransform().Find("Box/MessageText")) {
            MessageText = t->GetGameObject().GetComponent<engine::Text>();
        }
    }
}

void PopupWarning::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // Points the copy's MessageText at its own text instead of the template's.
    engine::RemapReferences(*this, map);
}

void PopupWarning::Show(const std::string& message, float duration) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // The cast also gives null when the template for this identifier is of another class.
    auto* panel = gui ? dynamic_cast<PopupWarning*>(gui->NewPanel(UI_PANEL::PopupWarning)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupWarning] no PopupWarning panel to show \"" + message + "\"");
        return;
    }
    panel->OnAppear(message, duration);
}

void PopupWarning::KeepReady(std::string message) {
    if (engine::Text* text = MessageText.Get()) {
        text->SetText(std::move(message));
    }
    if (auto* renderer = GetWorld().FindService<engine::UiRenderer>()) {
        renderer->KeepReady(GetGameObject());
    }
}

void PopupWarning::OnAppear(const std::string& message, float duration) {
    UIPanel::OnAppear(duration);
    // A message kept ready (KeepReady) is in place already: showing it copies nothing.
    if (engine::Text* text = MessageText.Get(); text && text->GetText() != message) {
        text->SetText(message);
    }
}

} // namespace game
