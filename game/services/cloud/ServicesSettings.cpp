/*
 * Fills ServicesSettings from JSON. Load starts from the built-in defaults, lets the settings file
 * override them, then lets the environment override both, and only then replaces Current().
 * ApplyEnvironment builds a small document of its own and hands it to Parse, so both sources pass
 * the same checks. Parse reads field by field through a Reader, which writes a field only when its
 * value is accepted and otherwise adds a line to the problems text. Nothing here throws for
 * malformed file text or logs by itself; the caller gets the problems back.
 */
#include "game/services/cloud/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {
namespace {

bool HasScheme(const std::string& url, std::initializer_list<const char*> schemes) {
    for (const char* scheme : schemes) {
        if (url.rfind(scheme, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Checked access to a two-level document. It keeps a reference to the document, which must outlive
// it. A refused value leaves the target as it was. Messages hold the place and the rule but not
// the value, so a key never ends up in them.
class Reader {
public:
    Reader(const nlohmann::json& doc_, std::string where_) : doc(doc_), where(std::move(where_)) {}

    void Text(const char* section, const char* field, std::string& into,
              std::initializer_list<const char*> schemes = {}) {
        const nlohmann::json* value = Find(section, field);
        if (value == nullptr) {
            return;
        }
        if (!value->is_string()) {
            Problem(section, field, "must be text");
            return;
        }
        const std::string text = value->get<std::string>();
        // Empty text passes without a scheme, because an empty address is how a service is
        // switched off.
        if (!text.empty() && schemes.size() > 0 && !HasScheme(text, schemes)) {
            Problem(section, field, "must be an address starting with " + Join(schemes));
            return;
        }
        into = text;
    }

    void Number(const char* section, const char* field, double& into, double min, double max) {
        const nlohmann::json* value = Find(section, field);
        if (value == nullptr) {
            return;
        }
        // The finite check is needed beside the range: NaN compares false with both bounds and
        // would otherwise get through. Whole numbers such as 2 are accepted here too.
        if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < min ||
            value->get<double>() > max) {
            std::ostringstream range;
            range << "must be a number from " << min << " to " << max;
            Problem(section, field, range.str());
            return;
        }
        into = value->get<double>();
    }

    void Whole(const char* section, const char* field, int& into, int min, int max) {
        const nlohmann::json* value = Find(section, field);
        if (value == nullptr) {
            return;
        }
        // The range is checked as long long before narrowing to int; 4294967346 would otherwise
        // wrap to 50 and look valid. A value written as 3.0 is a floating-point number in JSON and
        // is refused.
        if (!value->is_number_integer() || value->get<long long>() < min || value->get<long long>() > max) {
            Problem(section, field,
                    "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return;
        }
        into = value->get<int>();
    }

    std::string problems;

private:
    // A missing section or field gives null without a problem, so documents may be partial. An
    // explicit JSON null counts as present and is then refused for its kind. The pointer points
    // into the document.
    const nlohmann::json* Find(const char* section, const char* field) {
        const auto s = doc.find(section);
        if (s == doc.end()) {
            return nullptr;
        }
        if (!s->is_object()) {
            Problem(section, nullptr, "must be an object");
            return nullptr;
        }
        const auto f = s->find(field);
        return f == s->end() ? nullptr : &*f;
    }
    void Problem(const char* section, const char* field, const std::string& what) {
        problems +=
            where + ": " + section + (field != nullptr ? std::string(".") + field : "") + " " + what + "\n";
    }
    static std::string Join(std::initializer_list<const char*> schemes) {
        std::string text;
        for (const char* s : schemes) {
            text += (text.empty() ? "" : " or ") + std::string(s);
        }
        return text;
    }

    const nlohmann::json& doc;
    std::string where;
};

} // namespace

ServicesSettings& ServicesSettings::Current() {
    static ServicesSettings settings;
    return settings;
}

std::string ServicesSettings::Parse(const std::string& text, const std::string& fileName,
                                    ServicesSettings& into) {
    // With exceptions off, broken text yields a discarded value instead of a throw; `into` is then
    // left untouched.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return fileName + ": not a JSON object; the services stay local\n";
    }
    Reader r(doc, fileName);
    r.Text("analytics", "collectorUrl", into.analytics.collectorUrl, {"http://", "https://"});
    r.Text("analytics", "collectorKey", into.analytics.collectorKey);
    r.Whole("analytics", "batchEvents", into.analytics.batchEvents, 1, 10000);
    r.Number("analytics", "retryInitialSeconds", into.analytics.retryInitialSeconds, 0.001, 3600);
    r.Number("analytics", "retryMaxSeconds", into.analytics.retryMaxSeconds, 0.001, 86400);
    r.Number("analytics", "requestTimeoutSeconds", into.analytics.requestTimeoutSeconds, 0.1, 600);
    r.Text("remoteConfig", "url", into.remoteConfig.url, {"http://", "https://", "file://"});
    r.Text("remoteConfig", "key", into.remoteConfig.key);
    r.Number("remoteConfig", "timeoutSeconds", into.remoteConfig.timeoutSeconds, 0.1, 600);
    return r.problems;
}

std::string ServicesSettings::ApplyEnvironment(ServicesSettings& into) {
    nlohmann::json doc = nlohmann::json::object();
    const auto take = [&doc](const char* variable, const char* section, const char* field) {
        // A variable that is set but empty still counts: it clears the value from the file. Unset
        // ones are left out of the document, so they change nothing.
        if (const char* value = std::getenv(variable)) {
            doc[section][field] = value;
        }
    };
    take("LANEFIRE_ANALYTICS_URL", "analytics", "collectorUrl");
    take("LANEFIRE_ANALYTICS_KEY", "analytics", "collectorKey");
    take("LANEFIRE_REMOTE_CONFIG_URL", "remoteConfig", "url");
    take("LANEFIRE_REMOTE_CONFIG_KEY", "remoteConfig", "key");
    return Parse(doc.dump(), "environment", into);
}

std::string ServicesSettings::Load(const std::string& assetsDir) {
    // Starting from fresh defaults means a second Load keeps nothing from the first.
    ServicesSettings settings;
    std::string problems;
    const std::filesystem::path file = std::filesystem::path(assetsDir) / File;
    if (std::ifstream in{file}) {
        std::ostringstream text;
        text << in.rdbuf();
        problems += Parse(text.str(), file.string(), settings);
    }
    problems += ApplyEnvironment(settings);
    Current() = settings;
    return problems;
}

std::vector<std::string> ServicesSettings::AuthHeaders(const std::string& key) {
    // No key gives no header at all, rather than a Bearer line without a token.
    if (key.empty()) {
        return {};
    }
    return {"Authorization: Bearer " + key};
}

} // namespace game
