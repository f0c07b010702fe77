#pragma once

namespace game {

/// Event names for reporting on rewarded and interstitial ad views. The game shows no ads, so no
/// event of the catalogue uses them; they are kept as the names the analytics data expects.
struct AnalyticEvent {
    static constexpr const char* WATCH_ADS = "watch_ads";
    static constexpr const char* FAILED_VIDEO = "failed_video";
    static constexpr const char* NO_VIDEO = "no_video";
    static constexpr const char* NO_INTERNET_VIDEO = "no_internet_video";
    static constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
    static constexpr const char* CLICK_VIDEO = "click_video";
    static constexpr const char* COMPLETED_VIDEO = "completed_video";
    static constexpr const char* MONETIZE_REWARD_CLICK = "monetize_reward_click";
    static constexpr const char* MONETIZE_NO_REWARD = "monetize_no_reward";
    static constexpr const char* MONETIZE_NO_INTERSTITIAL = "monetize_no_interstitial";
    static constexpr const char* MONETIZE_REWARD_FAILED = "monetize_reward_failed";
    static constexpr const char* MONETIZE_REWARD_SKIPPED = "monetize_reward_skipped";
    static constexpr const char* MONETIZE_INTERSTITIAL_FAILED = "monetize_interstitial_failed";
    static constexpr const char* MONETIZE_REWARD_SHOW = "monetize_reward_show";
    static constexpr const char* MONETIZE_REWARD_SUCCESS = "monetize_reward_success";
    static constexpr const char* MONETIZE_INTERSTITIAL_SUCCESS = "monetize_interstitial_success";
    static constexpr const char* MONETIZE_REWARD_NO_INTERNET = "monetize_reward_no_internet";
    static constexpr const char* MONETIZE_INTERSTITIAL_NO_INTERNET = "monetize_interstitial_no_internet";
    static constexpr const char* MONETIZE_NO_REWARD_NO_INTERSTITIAL = "monetize_no_reward_no_interstitial";
    static constexpr const char* MONETIZE_REWARD_CAPPED = "monetize_reward_capped";
    static constexpr const char* MONETIZE_INTERSTITIAL_CAPPED = "monetize_interstitial_capped";
};

/// Parameter names that go with AnalyticEvent.
struct AnalyticParam {
    static constexpr const char* reason = "Reason";
    static constexpr const char* amount = "Amount";
    static constexpr const char* level = "level";
    static constexpr const char* detail = "detail";
};

} // namespace game
