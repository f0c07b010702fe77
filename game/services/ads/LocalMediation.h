#pragma once

#include "game/services/ads/MediationService.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// A mediation service inside the process, for desktop builds and tests: it initialises at once,
/// and every load succeeds at once unless told to fail. It keeps a journal of what it was asked,
/// so a test can see that nothing but start-up, loads and hidden placements were requested.
class LocalMediation final : public MediationService {
public:
    /// One request, e.g. {"Load", "Interstitial <unit>"}; values of keys are not kept.
    struct Call {
        std::string operation;
        std::string detail;
        bool operator==(const Call&) const = default;
    };
    /// A placed advertisement; it is never shown.
    struct View {
        AdViewKind kind;
        std::string unit;
        AdViewPosition position;
        engine::Color background;
    };

    /// The next `count` loads of `kind` fail with `code` (-1: every load from now on).
    void FailLoads(AdKind kind, int count, MediationErrorCode code = MediationErrorCode::NoFill);

    const std::vector<Call>& Journal() const { return journal; }
    const std::vector<View>& Views() const { return views; }
    const std::string& UserId() const { return userId; }
    bool HasSdkKey() const { return !sdkKey.empty(); }
    bool IsInitialized() const { return initialized; }

    void SetUserId(const std::string& id) override;
    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void()> initialised) override;
    void Subscribe(AdKind kind, AdListener listener) override;
    void Load(AdKind kind, const std::string& unit) override;
    bool IsReady(AdKind kind, const std::string& unit) const override;
    void CreateView(AdViewKind kind, const std::string& unit, AdViewPosition position,
                    engine::Color background) override;
    void SubscribeBannerRevenue(std::function<void(const std::string& unit, double revenue)> paid) override;

private:
    struct Failing {
        int remaining = 0;
        MediationErrorCode code = MediationErrorCode::NoFill;
    };

    std::vector<Call> journal;
    std::vector<View> views;
    std::map<AdKind, AdListener> listeners;
    std::map<AdKind, Failing> failing;
    std::set<std::pair<AdKind, std::string>> ready;
    std::function<void(const std::string&, double)> bannerRevenue;
    std::string userId;
    std::string sdkKey;
    bool initialized = false;
};

/// The kind's name ("Interstitial").
const char* ToString(AdKind kind);

} // namespace game
