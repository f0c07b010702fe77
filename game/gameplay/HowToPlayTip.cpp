/*
 * Shows a hint on the first play whose preferences lack ShownKey, then hides it after ShowSeconds
 * of match time or when the play ends. The hub's events start and stop it, and `remaining` ties
 * them to Update: above zero the hint is counting down, at zero Update does nothing.
 */
#include "game/gameplay/HowToPlayTip.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "game/core/EventGlobalManager.h"

namespace game {

void HowToPlayTip::Awake() {
    if (!tip) {
        if (engine::Transform* child = GetTransform().Find("Tip")) {
            tip = &child->GetGameObject();
        }
    }
    Hide();
}

void HowToPlayTip::OnEnable() {
    EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance();
    // Listeners stay through a disable and go only in OnDestroy, so enabling again must not add
    // them twice.
    if (!hub || subscribed) {
        return;
    }
    subscribed = true;
    hub->OnStartPlay.AddListener(this, &HowToPlayTip::OnStartPlay);
    hub->OnEndPlay.AddListener(this, [this](bool) { Hide(); });
}

void HowToPlayTip::OnDestroy() {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing(); hub && subscribed) {
        hub->OnStartPlay.RemoveListenersOf(this);
        hub->OnEndPlay.RemoveListenersOf(this);
    }
}

void HowToPlayTip::OnStartPlay() {
    if (!engine::Platform::IsInstalled()) {
        return;
    }
    engine::PreferenceStore& prefs = engine::Platform::Get().Prefs();
    if (prefs.HasKey(ShownKey)) {
        Hide();
        return;
    }
    // Stored as the hint appears, so a play that ends early still uses up its one showing.
    prefs.SetString(ShownKey, "1");
    remaining = ShowSeconds;
    if (engine::GameObject* words = tip.Get()) {
        words->SetActive(true);
    }
}

void HowToPlayTip::Update() {
    if (remaining <= 0) {
        return;
    }
    // Match time: a pause holds the tip.
    remaining -= GetWorld().GetTime().DeltaTime();
    if (remaining <= 0) {
        Hide();
    }
}

void HowToPlayTip::Hide() {
    // Clearing the timer also stops Update's countdown when a play ends early.
    remaining = 0;
    if (engine::GameObject* words = tip.Get()) {
        words->SetActive(false);
    }
}

void HowToPlayTip::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
