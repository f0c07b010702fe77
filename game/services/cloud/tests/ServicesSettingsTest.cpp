/*
 * Checks reading, refusing and overriding of the service settings without any network. Most tests
 * work on a local ServicesSettings; only Load touches the shared one.
 */
#include "game/services/cloud/ServicesSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace game {
namespace {

// Load also applies the environment, so this holds only while the LANEFIRE variables are unset. It
// writes to Current(), which is reset at the end for later tests.
TEST(ServicesSettings, ShippedFileKeepsEverythingLocal) {
    ASSERT_EQ(ServicesSettings::Load(std::string(LANEFIRE_SOURCE_DIR) + "/assets"), "");
    const ServicesSettings& s = ServicesSettings::Current();
    EXPECT_EQ(s.analytics.collectorUrl, "");
    EXPECT_EQ(s.analytics.collectorKey, "");
    EXPECT_EQ(s.remoteConfig.url, "");
    ServicesSettings::Current() = {};
}

TEST(ServicesSettings, BadFieldsAreNamedAndKeepTheirDefaults) {
    // Each entry has one fault and part of the message it must give. The text for retryMaxSeconds
    // stops at "from", so it does not depend on how the bounds are printed.
    const struct {
        const char* document;
        const char* problem;
    } cases[] = {
        {R"({"analytics":{"collectorUrl":"ftp://x"}})",
         "s.json: analytics.collectorUrl must be an address starting with http:// or https://"},
        {R"({"remoteConfig":{"url":7}})", "s.json: remoteConfig.url must be text"},
        {R"({"analytics":{"batchEvents":0}})",
         "s.json: analytics.batchEvents must be a whole number from 1 to 10000"},
        {R"({"analytics":{"retryMaxSeconds":-1}})",
         "s.json: analytics.retryMaxSeconds must be a number from"},
        {R"({"analytics":[]})", "s.json: analytics must be an object"},
        {R"(not json)", "s.json: not a JSON object"},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that no value can carry over from the one before.
        ServicesSettings settings;
        const std::string problems = ServicesSettings::Parse(c.document, "s.json", settings);
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.document << " gave: " << problems;
        EXPECT_EQ(settings.analytics.collectorUrl, "");
        EXPECT_EQ(settings.analytics.batchEvents, 50);
        EXPECT_EQ(settings.remoteConfig.url, "");
    }
}

// The timeout of 2 from the file must survive: the environment's document holds only the variables
// that are set, and Parse leaves other fields alone.
TEST(ServicesSettings, EnvironmentOverridesTheFileAndKeysBecomeAHeader) {
    ServicesSettings settings;
    ASSERT_EQ(ServicesSettings::Parse(R"({"remoteConfig":{"url":"file:///a.json","timeoutSeconds":2}})",
                                      "s.json", settings),
              "");
    ::setenv("LANEFIRE_REMOTE_CONFIG_URL", "http://127.0.0.1:1/rc.json", 1);
    ::setenv("LANEFIRE_ANALYTICS_KEY", "k123", 1);
    // The variables are read during this call, so they can be removed straight after it and do not
    // leak into other tests.
    const std::string problems = ServicesSettings::ApplyEnvironment(settings);
    ::unsetenv("LANEFIRE_REMOTE_CONFIG_URL");
    ::unsetenv("LANEFIRE_ANALYTICS_KEY");
    EXPECT_EQ(problems, "");
    EXPECT_EQ(settings.remoteConfig.url, "http://127.0.0.1:1/rc.json");
    EXPECT_EQ(settings.remoteConfig.timeoutSeconds, 2);
    EXPECT_EQ(ServicesSettings::AuthHeaders(settings.analytics.collectorKey),
              std::vector<std::string>{"Authorization: Bearer k123"});
    EXPECT_TRUE(ServicesSettings::AuthHeaders("").empty());
}

} // namespace
} // namespace game
