#pragma once

#include "engine/skeleton/SkeletonData.h"
#include "game/core/ContentIds.h"

#include <memory>
#include <string>

namespace game {

/// One skin of BF or GF.
struct SkinConfig {
    /// Identifier (default GF_Default).
    Vexa_Skin ID = Vexa_Skin::GF_Default;
    /// Whose skin it is (default GF).
    Vexa_SkinType Type = Vexa_SkinType::GF;
    /// Shown in the skin shop (default empty).
    std::string Name;
    /// The skin's look; none by default.
    std::shared_ptr<const engine::SkeletonData> SkeletonData;
    /// Gold price (default 0).
    int Price = 0;
    /// Rewarded offers that unlock it instead (default 0).
    int PriceAds = 0;
    /// Listed in the skin shop (default false).
    bool CanBuy = false;
};

} // namespace game
