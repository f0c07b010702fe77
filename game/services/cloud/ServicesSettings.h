#pragma once

#include <string>
#include <vector>

namespace game {

/// Where the outside services are and how to reach them. Read from `assets/config/services.json`,
/// then overridden by environment variables (for tests and local set-ups):
/// LANEFIRE_ANALYTICS_URL, LANEFIRE_ANALYTICS_KEY, LANEFIRE_REMOTE_CONFIG_URL, LANEFIRE_REMOTE_CONFIG_KEY.
/// Empty addresses keep everything local. Keys are sent as "Authorization: Bearer <key>" and
/// never logged.
struct ServicesSettings {
    struct Analytics {
        /// Collector that batches are posted to (http:// or https://); empty: local file only.
        std::string collectorUrl;
        std::string collectorKey;
        /// Most events in one post (default 50).
        int batchEvents = 50;
        /// Wait after a failed post, doubling up to the maximum (defaults 0.5 s and 60 s).
        double retryInitialSeconds = 0.5;
        double retryMaxSeconds = 60;
        /// Limit of one post (default 5 s).
        double requestTimeoutSeconds = 5;
    };
    struct RemoteConfig {
        /// The remote configuration document (http://, https:// or file://); empty: never fetched.
        std::string url;
        std::string key;
        /// Limit of the fetch (default 10 s).
        double timeoutSeconds = 10;
    };

    Analytics analytics;
    RemoteConfig remoteConfig;

    /// Path of the settings file inside the assets folder.
    static constexpr const char* File = "config/services.json";

    /// The settings in use for this process (defaults until Load ran).
    static ServicesSettings& Current();
    /// Reads `assetsDir`/config/services.json into Current() and applies the environment. Returns
    /// every problem, one per line, naming the file and field (the field keeps its default); a
    /// missing file is not a problem.
    static std::string Load(const std::string& assetsDir);
    /// Same, from a document's text (`fileName` only names it in messages).
    static std::string Parse(const std::string& text, const std::string& fileName, ServicesSettings& into);
    /// Applies the environment variables over `into`; returns problems like Parse.
    static std::string ApplyEnvironment(ServicesSettings& into);

    /// Header lines for a request with `key` (none when empty).
    static std::vector<std::string> AuthHeaders(const std::string& key);
};

} // namespace game
