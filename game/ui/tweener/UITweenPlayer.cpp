/*
 * Drives several tweeners as one group. Waking turns the template's paths into handles; a play
 * then sets the active tweeners to their starting side, runs them, and schedules one group finish
 * after the longest duration. The group's timing is its own and does not listen to the finish
 * relays of the tweeners.
 */
#include "game/ui/tweener/UITweenPlayer.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <algorithm>

namespace game {

void UITweenPlayer::Awake() {
    for (const std::string& path : listTweenPaths) {
        // An empty path stands for the player's own object.
        engine::Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
        UITweener* tweener = t ? t->GetGameObject().GetComponent<UITweener>() : nullptr;
        if (!tweener) {
            engine::Log::Error("[UITweenPlayer] " + GetGameObject().name + ": ListTween entry \"" + path +
                               "\" is not an object with a UITweener below it");
        }
        // A failed lookup is still added, as an empty handle that MaxDuration and Play pass over,
        // so indexes keep matching the template's list.
        ListTween.emplace_back(tweener);
    }
    listTweenPaths.clear();
}

void UITweenPlayer::OnEnable() {
    if (AutoPlay) {
        PlayForward();
    }
}

void UITweenPlayer::OnCloned(const engine::CloneMap& map) {
    for (engine::Handle<UITweener>& tweener : ListTween) {
        tweener = map.Remap(tweener);
    }
    OnForwardFinish.RemoveAllListeners();
    OnReserveFinish.RemoveAllListeners();
}

float UITweenPlayer::MaxDuration() const {
    float longest = 0;
    for (const engine::Handle<UITweener>& tweener : ListTween) {
        if (const UITweener* t = tweener.Get()) {
            longest = std::max(longest, t->MaxDuration());
        }
    }
    return longest;
}

void UITweenPlayer::PlayForward() {
    Play(true);
}

void UITweenPlayer::PlayReserve() {
    Play(false);
}

void UITweenPlayer::Play(bool forward) {
    engine::Relay<>& finished = forward ? OnForwardFinish : OnReserveFinish;
    if (ListTween.empty()) {
        finished.Dispatch();
        return;
    }
    // Inactive tweeners are skipped here but still count in MaxDuration: with an active one of 0.3
    // s and an inactive one of 0.8 s, the group finishes after 0.8 s.
    for (const engine::Handle<UITweener>& handle : ListTween) {
        UITweener* tweener = handle.Get();
        if (!tweener || !tweener->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        if (forward) {
            tweener->Reset();
        } else {
            tweener->Complete();
        }
        tweener->PlayAnim(forward);
    }
    // Earlier group finishes stay scheduled: each play reports its own end.
    Invoke("Finish", MaxDuration(),
           [this, forward] { (forward ? OnForwardFinish : OnReserveFinish).Dispatch(); });
}

} // namespace game
