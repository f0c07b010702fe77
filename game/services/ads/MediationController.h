#pragma once

#include "game/core/Enums.h"
#include "game/services/ads/AdsConfig.h"
#include "game/services/ads/MediationService.h"

#include <string>

namespace game {

class AdManager;

/// Starts the ad mediation service and keeps an interstitial and a rewarded advertisement loaded,
/// retrying a failed load after 2, 4, 8, 16, 32 and then 64 seconds of game time. Nothing it
/// loads is ever displayed.
class MediationController {
public:
    /// `owner` runs the timed retries; `service` and `config` must outlive the controller.
    MediationController(AdManager& owner, MediationService& service, const AdsConfig& config);

    /// The kinds to prepare (scene content).
    TypeAdsFlags TypeAdsUse = TypeAdsFlags::Inter | TypeAdsFlags::Reward;
    /// Consecutive failed loads of each kind; 0 at start and after a load succeeds.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    /// Seconds before the next load after the `attempt`-th failure in a row: 2^min(6, attempt).
    static float RetryDelaySeconds(int attempt);

    /// Subscribes to the initialised notification, sets the user id (the attribution service's
    /// device id, `userId`) and the SDK key, and starts the service.
    void Init(const std::string& userId);

private:
    void OnInitialized();
    void LoadInterstitial();
    void LoadRewardedAd();

    AdManager& adsManager;
    MediationService& service;
    const AdsConfig& config;
};

} // namespace game
