#pragma once

#include "engine/base/Math.h"

#include <functional>
#include <string>

namespace game {

/// The kinds of advertisement the mediation service loads by unit identifier.
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial };
/// The placed kinds, created at a screen position.
enum class AdViewKind { Banner, MRec };
/// Where a placed advertisement sits.
enum class AdViewPosition { BottomCenter };

/// Why a load failed, as the mediation service reports it.
enum class MediationErrorCode { NoFill, NetworkError, NetworkTimeout, InvalidUnit, Internal };
/// The code's name, as written in log lines ("NoFill").
const char* ToString(MediationErrorCode code);

/// Notifications of one kind of advertisement. Only load results can happen in this game: nothing
/// is ever displayed, so the display notifications are subscribed to and never fire.
struct AdListener {
    std::function<void(const std::string& unit)> loaded;
    std::function<void(const std::string& unit, MediationErrorCode code)> loadFailed;
    std::function<void(const std::string& unit)> displayFailed;
    std::function<void(const std::string& unit)> displayed;
    std::function<void(const std::string& unit)> clicked;
    std::function<void(const std::string& unit)> hidden;
    std::function<void(const std::string& unit)> rewardReceived;
    std::function<void(const std::string& unit, double revenue)> revenuePaid;
};

/// What the game needs of an ad mediation service. There is deliberately no operation that displays
/// an advertisement: the game shows none, and this interface cannot ask for one.
class MediationService {
public:
    virtual ~MediationService() = default;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    /// Starts the service; `initialised` is called once it is ready (possibly at once).
    virtual void Initialize(std::function<void()> initialised) = 0;
    /// Replaces the notifications of `kind`.
    virtual void Subscribe(AdKind kind, AdListener listener) = 0;
    /// Loads one advertisement of `kind`; the result comes through the kind's listener.
    virtual void Load(AdKind kind, const std::string& unit) = 0;
    /// Whether a loaded advertisement of `kind` is held for `unit`.
    virtual bool IsReady(AdKind kind, const std::string& unit) const = 0;
    /// Creates a placed advertisement, hidden, with `background` behind it.
    virtual void CreateView(AdViewKind kind, const std::string& unit, AdViewPosition position,
                            engine::Color background) = 0;
    /// Revenue notifications of the banner.
    virtual void
    SubscribeBannerRevenue(std::function<void(const std::string& unit, double revenue)> paid) = 0;
};

} // namespace game
