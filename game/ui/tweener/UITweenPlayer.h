#pragma once

#include "game/ui/tweener/UITweener.h"

#include "engine/base/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string>
#include <vector>

namespace game {

/// Plays a group of tweeners together and reports when the longest of them has finished.
class UITweenPlayer : public engine::Cloneable<UITweenPlayer> {
public:
    /// Play forward whenever the player is enabled (default false).
    bool AutoPlay = false;
    /// The driven tweeners.
    std::vector<engine::Handle<UITweener>> ListTween;
    /// The tweeners by name path from this object, as the template gives them; bound on waking.
    std::vector<std::string> listTweenPaths;
    /// A forward play of the group has finished.
    engine::Relay<> OnForwardFinish;
    /// A reverse play of the group has finished.
    engine::Relay<> OnReserveFinish;

    /// The largest MaxDuration of the tweeners that exist, active or not, seconds; 0 when none.
    float MaxDuration() const;
    /// Every active tweener from its start values forward; OnForwardFinish after MaxDuration.
    void PlayForward();
    /// Every active tweener from its end values in reverse; OnReserveFinish after MaxDuration.
    void PlayReserve();

    /// The copy drives the copies of its tweeners and starts with no listeners.
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Play(bool forward);
};

} // namespace game
