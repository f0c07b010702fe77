#pragma once

#include "engine/object/Component.h"
#include "game/core/Enums.h"

namespace game {

/// Disposes of its own object `timeOut` seconds of game time after being enabled, or at once
/// when it is disabled earlier: deactivates it, returns it to its pool or destroys it.
class AutoDestroy : public engine::Cloneable<AutoDestroy> {
public:
    /// Lifetime after being enabled, seconds of game time (default 0.5).
    float timeOut = 0.5f;
    /// How the object ends (default DISABLE).
    TYPE_DESTROY typeDestroy = TYPE_DESTROY::DISABLE;
    /// Game time of the last enabling, seconds.
    double timeStart = 0;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Dispose();
};

} // namespace game
