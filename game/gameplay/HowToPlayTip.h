#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

/// A short "how to play" tip over the lanes at the start of the player's first match (the drag
/// hint under the target stays as it is). It shows from the start of the play for ShowSeconds
/// of match time, then for good: the preference key records that it was shown.
class HowToPlayTip : public engine::Cloneable<HowToPlayTip> {
public:
    /// Preference key set ("1") once the tip has been shown.
    static constexpr std::string_view ShownKey = "HowToPlayShown";
    /// Seconds of match time the tip stays (the countdown and the first moments of the song).
    static constexpr float ShowSeconds = 7.0f;

    /// The tip's words, shown and hidden as a whole (a child, "Tip").
    engine::Handle<engine::GameObject> tip;

    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("tip", tip); }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStartPlay();
    void Hide();

    float remaining = 0;
    bool subscribed = false;
};

} // namespace game
