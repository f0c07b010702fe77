#pragma once

#include "game/services/analytics/AnalyticParameter.h"

#include "engine/platform/Clocks.h"

#include <span>
#include <string_view>

namespace game {

/// Where analytics events and user properties end up. Called on the frame thread only; an
/// implementation must not block it.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Records event `name` with `parameters` (in order) that happened at `when`.
    virtual void LogEvent(std::string_view name, std::span<const AnalyticParameter> parameters,
                          engine::SystemTime when) = 0;
    /// Records that user property `name` became `value` at `when`.
    virtual void SetUserProperty(std::string_view name, std::string_view value, engine::SystemTime when) = 0;
    /// Once a frame: lets the service report (log) what happened in the background.
    virtual void Poll() {}
};

/// Records nothing: for runs and tests that want no analytics at all.
class NullAnalyticsService final : public AnalyticsService {
public:
    void LogEvent(std::string_view, std::span<const AnalyticParameter>, engine::SystemTime) override {}
    void SetUserProperty(std::string_view, std::string_view, engine::SystemTime) override {}
};

} // namespace game
