#pragma once

#include "engine/skeleton/SkeletonData.h"
#include "game/core/ContentIds.h"

#include <memory>

namespace game {

/// One character that can appear on stage.
struct CharacterConfig {
    /// Identifier (default BF).
    Vexa_Character ID = Vexa_Character::BF;
    /// Backdrop of the dating screen; none by default.
    std::shared_ptr<const engine::SkeletonData> BG;
    /// Stage animation and outfits; none by default (BF is drawn from the equipped skin).
    std::shared_ptr<const engine::SkeletonData> SkeletonData;
    /// Takes part in dating (default true).
    bool CanDate = true;
};

} // namespace game
