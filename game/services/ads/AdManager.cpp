/*
 * Runs a scene component that starts the ad services and outlives the scene it came from. Awake
 * settles which instance stays, Start builds configuration, service and controller in that order,
 * and OnDestroy gives up the shared slot. The ingredients come from the static Settings, so they
 * must be filled before the first Start.
 */
#include "game/services/ads/AdManager.h"

#include "game/services/ads/LocalMediation.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game {

engine::Handle<AdManager> AdManager::Instance;

AdManager::Setup& AdManager::Settings() {
    static Setup setup;
    return setup;
}

void AdManager::Awake() {
    if (!Instance) {
        Instance = this;
        GetWorld().DontDestroyOnLoad(GetGameObject());
    } else if (Instance.Get() != this) {
        GetWorld().Destroy(GetGameObject());
    }
}

// The start-up waits for Start so that the scene's settings (TypeAdsUse) have been applied.
void AdManager::Start() {
    // Keeps an instance that gave way in Awake from starting a second service.
    if (Instance.Get() != this) {
        return;
    }
    const Setup& setup = Settings();
    if (!setup.configFile.empty()) {
        AdsConfigLoad load = LoadAdsConfig(setup.configFile);
        for (const std::string& error : load.errors) {
            engine::Log::Error("ads: " + error);
        }
        config = std::move(load.config);
    }
    mediation = setup.createMediation ? setup.createMediation() : std::make_unique<LocalMediation>();
    // The controller keeps references to the service and `config`; both are members declared
    // before it, so they are destroyed after it.
    controller = std::make_unique<MediationController>(*this, *mediation, config);
    controller->TypeAdsUse = TypeAdsUse;
    controller->Init(setup.deviceId ? setup.deviceId() : std::string());
}

void AdManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void RegisterAdComponents(engine::PrefabRegistry& registry) {
    registry.Register<AdManager>("AdManager", [](AdManager& ads, const engine::PrefabFields& f) {
        // Seeded with the present value; the component changes only if the field is read.
        int flags = static_cast<int>(ads.TypeAdsUse);
        if (f.Read("TypeAdsUse", flags)) {
            ads.TypeAdsUse = static_cast<TypeAdsFlags>(flags);
        }
    });
}

} // namespace game
