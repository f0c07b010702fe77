#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace game {

class WorldLabel;

/// The combo beside the target: the number of hits in a row, shown from
/// MatchJudgements::ComboShownFrom on, with a short pulse on every hit; a miss clears it.
class ComboCounter : public engine::Cloneable<ComboCounter> {
public:
    /// Seconds of the pulse, and how much bigger it starts.
    static constexpr float PulseSeconds = 0.12f;
    static constexpr float PulseScale = 0.25f;

    /// The number and the word under it ("COMBO").
    engine::Handle<WorldLabel> number;
    engine::Handle<WorldLabel> caption;

    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("number", number);
        field("caption", caption);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(int combo);

    int shown = -1;
    float pulse = 0; // seconds left of the pulse
};

} // namespace game
