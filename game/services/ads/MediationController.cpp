/*
 * Drives the mediation service from start-up into a loop of loads and timed retries. Init passes
 * on the identity and key, and the service's callback runs OnInitialized, which prepares the kinds
 * set in TypeAdsUse. For interstitial and rewarded, the listener clears a counter on success, or
 * raises it on failure and has the owner call the load again later. The callbacks hold `this`, so
 * the controller must be alive whenever they run.
 */
#include "game/services/ads/MediationController.h"

#include "game/core/ZelDebug.h"
#include "game/services/ads/AdManager.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int maxRetryExponent = 6;
// Nearly transparent black, so the (never shown) banner's area would not flash.
constexpr engine::Color bannerBackground{0, 0, 0, 0.01f};

} // namespace

MediationController::MediationController(AdManager& owner, MediationService& service, const AdsConfig& config)
    : adsManager(owner), service(service), config(config) {}

// Computes 2^n with n clamped to 0..6: attempt 3 gives 8 seconds, attempt 1000 gives 64, and a
// negative attempt gives 1.
float MediationController::RetryDelaySeconds(int attempt) {
    return std::ldexp(1.0f, std::clamp(attempt, 0, maxRetryExponent));
}

// The order matters: a service may report readiness inside Initialize, and loads then begin at
// once. TypeAdsUse must also be set before this call.
void MediationController::Init(const std::string& userId) {
    service.SetUserId(userId);
    service.SetSdkKey(config.sdkKey);
    service.Initialize([this] { OnInitialized(); });
}

void MediationController::OnInitialized() {
    ZelDebug::Log("Ad mediation initialised");
    if (HasFlag(TypeAdsUse, TypeAdsFlags::Inter)) {
        AdListener listener;
        listener.loaded = [this](const std::string&) { interstitialRetryAttempt = 0; };
        listener.loadFailed = [this](const std::string&, MediationErrorCode) {
            // Raised before the delay is worked out, so the first failure waits 2 seconds, not 1.
            ++interstitialRetryAttempt;
            // The timer also breaks recursion: a service that fails within Load would otherwise
            // re-enter LoadInterstitial without end.
            adsManager.Invoke("LoadInterstitial", RetryDelaySeconds(interstitialRetryAttempt),
                              [this] { LoadInterstitial(); });
        };
        // Display notifications cannot come: nothing is shown. They are listened to all the same,
        // so a display would not go unnoticed in the log.
        listener.displayFailed = listener.displayed = listener.clicked = listener.hidden =
            [](const std::string&) { ZelDebug::LogWarning("An interstitial reported a display"); };
        // A function that does nothing, not an empty one: calling an empty std::function throws.
        listener.revenuePaid = [](const std::string&, double) {};
        // Subscribed before loading, because the result may arrive during Load and would otherwise
        // be lost.
        service.Subscribe(AdKind::Interstitial, std::move(listener));
        LoadInterstitial();
    }
    if (HasFlag(TypeAdsUse, TypeAdsFlags::Reward)) {
        AdListener listener;
        listener.loaded = [this](const std::string&) {
            ZelDebug::Log("Rewarded ad loaded");
            rewardedRetryAttempt = 0;
        };
        listener.loadFailed = [this](const std::string&, MediationErrorCode code) {
            ZelDebug::Log(std::string("Rewarded ad failed to load with error code: ") + ToString(code));
            // This counter is separate from the interstitial one, so failures of one kind do not
            // lengthen the other's delay.
            ++rewardedRetryAttempt;
            adsManager.Invoke("LoadRewardedAd", RetryDelaySeconds(rewardedRetryAttempt),
                              [this] { LoadRewardedAd(); });
        };
        listener.displayFailed = listener.displayed = listener.clicked = listener.hidden =
            listener.rewardReceived =
                [](const std::string&) { ZelDebug::LogWarning("A rewarded ad reported a display"); };
        listener.revenuePaid = [](const std::string&, double) {};
        service.Subscribe(AdKind::Rewarded, std::move(listener));
        LoadRewardedAd();
    }
    // This kind has no listener here, so its load result is not followed up; an advertisement
    // already held is not loaded again.
    if (HasFlag(TypeAdsUse, TypeAdsFlags::Inter_Reward) &&
        !service.IsReady(AdKind::RewardedInterstitial, config.rewardedInterstitialUnitId)) {
        service.Load(AdKind::RewardedInterstitial, config.rewardedInterstitialUnitId);
    }
    if (HasFlag(TypeAdsUse, TypeAdsFlags::Banner)) {
        service.CreateView(AdViewKind::Banner, config.bannerUnitId, AdViewPosition::BottomCenter,
                           bannerBackground);
        service.SubscribeBannerRevenue([](const std::string&, double) {});
    }
    if (HasFlag(TypeAdsUse, TypeAdsFlags::MRec)) {
        service.CreateView(AdViewKind::MRec, config.mrecUnitId, AdViewPosition::BottomCenter,
                           engine::Color(0, 0, 0, 0));
    }
}

void MediationController::LoadInterstitial() {
    service.Load(AdKind::Interstitial, config.interstitialUnitId);
}

void MediationController::LoadRewardedAd() {
    service.Load(AdKind::Rewarded, config.rewardedUnitId);
}

} // namespace game
