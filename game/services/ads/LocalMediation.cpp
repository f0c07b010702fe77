/*
 * Plays the mediation service in memory and answers within the call itself, so a listener runs
 * before Load returns. Service requests other than IsReady are journalled first, whatever their
 * outcome. FailLoads sets a failure count per kind that Load consults; a success puts the kind and
 * unit into `ready`, where IsReady looks.
 */
#include "game/services/ads/LocalMediation.h"

namespace game {

const char* ToString(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "Interstitial";
    case AdKind::Rewarded:
        return "Rewarded";
    case AdKind::RewardedInterstitial:
        return "RewardedInterstitial";
    }
    return "?";
}

const char* ToString(MediationErrorCode code) {
    switch (code) {
    case MediationErrorCode::NoFill:
        return "NoFill";
    case MediationErrorCode::NetworkError:
        return "NetworkError";
    case MediationErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case MediationErrorCode::InvalidUnit:
        return "InvalidUnit";
    case MediationErrorCode::Internal:
        return "Internal";
    }
    return "?";
}

// Replaces any earlier plan for the kind; a count of 0 lets its loads succeed again.
void LocalMediation::FailLoads(AdKind kind, int count, MediationErrorCode code) {
    failing[kind] = {count, code};
}

void LocalMediation::SetUserId(const std::string& id) {
    journal.push_back({"SetUserId", ""});
    userId = id;
}

void LocalMediation::SetSdkKey(const std::string& key) {
    journal.push_back({"SetSdkKey", ""});
    sdkKey = key;
}

void LocalMediation::Initialize(std::function<void()> initialised) {
    journal.push_back({"Initialize", ""});
    // Set before the callback, which may itself subscribe and load before this function returns.
    initialized = true;
    if (initialised) {
        initialised();
    }
}

void LocalMediation::Subscribe(AdKind kind, AdListener listener) {
    journal.push_back({"Subscribe", ToString(kind)});
    listeners[kind] = std::move(listener);
}

void LocalMediation::Load(AdKind kind, const std::string& unit) {
    journal.push_back({"Load", std::string(ToString(kind)) + " " + unit});
    // Indexing creates an entry with 0 remaining, so a kind that FailLoads never named succeeds.
    Failing& fail = failing[kind];
    const AdListener* listener = listeners.count(kind) ? &listeners[kind] : nullptr;
    // A positive count runs down and a negative one never changes: with 2, the first two loads
    // fail and the third succeeds.
    if (fail.remaining != 0) {
        if (fail.remaining > 0) {
            --fail.remaining;
        }
        if (listener && listener->loadFailed) {
            listener->loadFailed(unit, fail.code);
        }
        return;
    }
    // Stored before the listener runs, so IsReady already holds inside the callback. Loading the
    // same unit again keeps one entry.
    ready.insert({kind, unit});
    if (listener && listener->loaded) {
        listener->loaded(unit);
    }
}

bool LocalMediation::IsReady(AdKind kind, const std::string& unit) const {
    return ready.count({kind, unit}) > 0;
}

void LocalMediation::CreateView(AdViewKind kind, const std::string& unit, AdViewPosition position,
                                engine::Color background) {
    journal.push_back({"CreateView", std::string(kind == AdViewKind::Banner ? "Banner " : "MRec ") + unit});
    views.push_back({kind, unit, position, background});
}

void LocalMediation::SubscribeBannerRevenue(std::function<void(const std::string&, double)> paid) {
    journal.push_back({"SubscribeBannerRevenue", ""});
    bannerRevenue = std::move(paid);
}

} // namespace game
