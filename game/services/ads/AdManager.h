#pragma once

#include "game/core/Enums.h"
#include "game/services/ads/AdsConfig.h"
#include "game/services/ads/MediationController.h"
#include "game/services/ads/MediationService.h"

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Starts the ad services with the first scene and keeps them for the whole run. The first
/// AdManager becomes `Instance` and survives scene loads; any later one removes its own object.
/// It reads the configuration file, makes the mediation service and starts its controller.
class AdManager : public engine::Component {
public:
    /// What the ad services are started with; filled once at start-up (InstallAdHooks), tests
    /// replace parts.
    struct Setup {
        /// The configuration file (assets/config/ads.json); empty: every value empty.
        std::filesystem::path configFile;
        /// Makes the mediation service; the default is the in-process LocalMediation.
        std::function<std::unique_ptr<MediationService>()> createMediation;
        /// The attribution service's device id, the mediation service's user id (empty until set).
        std::function<std::string()> deviceId;
    };
    static Setup& Settings();

    /// The live instance, or null.
    static engine::Handle<AdManager> Instance;

    /// The kinds to prepare (scene content, as a TypeAdsFlags bit set); default Inter | Reward.
    TypeAdsFlags TypeAdsUse = TypeAdsFlags::Inter | TypeAdsFlags::Reward;

    /// The controller, once this instance has started; null on an instance that gave way.
    MediationController* Controller() { return controller.get(); }
    /// The mediation service, once started.
    MediationService* Mediation() { return mediation.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    AdsConfig config;
    std::unique_ptr<MediationService> mediation;
    std::unique_ptr<MediationController> controller;
};

/// Registers "AdManager" (setting "TypeAdsUse": the bit set as a number) with `registry`.
void RegisterAdComponents(engine::PrefabRegistry& registry);

} // namespace game
