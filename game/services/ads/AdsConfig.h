#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The ad mediation service's settings, read from the configuration file (assets/config/ads.json).
/// They are secrets of a kind: no log line or error message ever shows a value.
struct AdsConfig {
    /// The SDK key: empty, or 86 letters, digits, '-' and '_'.
    std::string sdkKey;
    /// Unit identifiers: empty, or 16 hexadecimal digits each.
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
    /// Free text (a placeholder until the unit exists).
    std::string rewardedInterstitialUnitId;
    /// Empty until the unit exists.
    std::string mrecUnitId;
};

/// A configuration read from a file, with every problem found (each naming the file and field).
struct AdsConfigLoad {
    AdsConfig config;
    std::vector<std::string> errors;
};

/// Reads `file`. A missing or unreadable file, or a value of the wrong type or shape, is an error;
/// such a field stays empty and the rest is kept. Unknown members are ignored.
AdsConfigLoad LoadAdsConfig(const std::filesystem::path& file);
/// The same from `text`, naming `source` in errors.
AdsConfigLoad ParseAdsConfig(std::string_view text, const std::string& source);

} // namespace game
