/*
 * Turns JSON text into ad settings, gathering errors instead of stopping at the first bad field.
 * LoadAdsConfig reads the whole file and hands the text to ParseAdsConfig, which walks the
 * `fields` table and applies each row's check. A rejected field leaves its member empty and the
 * walk goes on, so errors come in table order.
 */
#include "game/services/ads/AdsConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace game {
namespace {

using Json = nlohmann::json;

constexpr size_t sdkKeyLength = 86;
constexpr size_t unitIdLength = 16;

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold.
bool IsKeyChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

bool IsSdkKey(const std::string& v) {
    return v.size() == sdkKeyLength && std::all_of(v.begin(), v.end(), IsKeyChar);
}

bool IsUnitId(const std::string& v) {
    return v.size() == unitIdLength &&
           std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One table row: `slot` is a pointer to member, so a single loop can fill any setting, and `shape`
// words the error. A null `valid` accepts any string.
struct Field {
    const char* name;
    std::string AdsConfig::*slot;
    bool (*valid)(const std::string&);
    const char* shape;
};

const Field fields[] = {
    {"sdkKey", &AdsConfig::sdkKey, IsSdkKey, "86 letters, digits, '-' or '_'"},
    {"interstitialUnitId", &AdsConfig::interstitialUnitId, IsUnitId, "16 hexadecimal digits"},
    {"rewardedUnitId", &AdsConfig::rewardedUnitId, IsUnitId, "16 hexadecimal digits"},
    {"bannerUnitId", &AdsConfig::bannerUnitId, IsUnitId, "16 hexadecimal digits"},
    {"rewardedInterstitialUnitId", &AdsConfig::rewardedInterstitialUnitId, nullptr, ""},
    {"mrecUnitId", &AdsConfig::mrecUnitId, nullptr, ""},
};

} // namespace

AdsConfigLoad ParseAdsConfig(std::string_view text, const std::string& source) {
    AdsConfigLoad load;
    // With no callback and exceptions off, malformed text gives a discarded value instead of a
    // throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        load.errors.push_back(fmt::format("{}: not a JSON object", source));
        return load;
    }
    for (const Field& field : fields) {
        auto it = document.find(field.name);
        if (it == document.end()) {
            load.errors.push_back(fmt::format("{}: {}: missing", source, field.name));
            continue;
        }
        if (!it->is_string()) {
            load.errors.push_back(fmt::format("{}: {}: expected a string", source, field.name));
            continue;
        }
        std::string value = it->get<std::string>();
        // Empty means "not set yet"; a set value must have the service's shape. The message
        // gives the length only, never the value.
        if (!value.empty() && field.valid && !field.valid(value)) {
            load.errors.push_back(fmt::format("{}: {}: expected {} (a value of {} characters is set)", source,
                                              field.name, field.shape, value.size()));
            continue;
        }
        // Reached only by a string that is empty, unchecked or of the right shape.
        load.config.*field.slot = std::move(value);
    }
    return load;
}

AdsConfigLoad LoadAdsConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AdsConfigLoad load;
        load.errors.push_back(fmt::format("{}: cannot be read", file.string()));
        return load;
    }
    // The braces matter: with parentheses this line would declare a function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseAdsConfig(text, file.string());
}

} // namespace game
