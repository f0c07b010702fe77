#pragma once

#include "engine/skeleton/SkeletonData.h"
#include "game/core/ContentIds.h"

#include <memory>
#include <string>

namespace game {

/// One gun.
struct GunConfig {
    /// Identifier (default Default).
    Vexa_Gun ID = Vexa_Gun::Default;
    /// Shown in the gun shop (default empty).
    std::string Name;
    /// The gun's animation in the shop and the match; none by default.
    std::shared_ptr<const engine::SkeletonData> SkeletonData;
    /// Gold price (default 0).
    int Price = 0;
    /// Rewarded offers that unlock it instead (default 0).
    int PriceAds = 0;
    /// Extra hearts at the start of every match while equipped (default 0).
    int LiveAdd = 0;
    /// Extra gold on every win while equipped (default 0).
    int GoldAdd = 0;
    /// The crosshair drawn for this gun; none by default.
    std::shared_ptr<const engine::SkeletonData> Crosshair;
};

} // namespace game
