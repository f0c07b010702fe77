#pragma once

#include "game/services/analytics/AnalyticsService.h"

#include "engine/net/EventSpool.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace game {

/// Records analytics as JSON lines in a file of the data folder and, with a collector address,
/// posts them there in order from a worker thread (engine::net::EventSpool). One line a record:
///
///     {"run":"5f0c…","n":3,"time":"2026-06-15T12:00:00.250Z","kind":"event","name":"PlaySong",
///      "params":{"Song":"Tutorial","Mode":"FREE_PLAY","Difficult":"NORMAL"}}
///     {"run":"5f0c…","n":4,"time":"…","kind":"user_property","name":"UseGun","value":"true"}
///
/// Parameter values keep their kind: text as strings, integers as JSON integers, doubles as JSON
/// numbers with a fraction or exponent (non-finite ones as null). `run` (random per service) and
/// `n` (its record counter) let a collector drop a batch it received twice after a crash.
class LocalAnalyticsService final : public AnalyticsService {
public:
    /// File name of the records inside the analytics folder of the data folder.
    static constexpr const char* FileName = "events.jsonl";

    /// `spool.file` is set by the caller (usually `<data dir>/analytics/events.jsonl`).
    explicit LocalAnalyticsService(engine::net::SpoolOptions spool);

    void LogEvent(std::string_view name, std::span<const AnalyticParameter> parameters,
                  engine::SystemTime when) override;
    void SetUserProperty(std::string_view name, std::string_view value, engine::SystemTime when) override;
    /// Writes the worker's status lines to the engine log.
    void Poll() override;

    /// Waits up to `timeout` until every record is written (and delivered, with a collector).
    bool Flush(std::chrono::milliseconds timeout) { return spool->Flush(timeout); }
    engine::net::SpoolStats Stats() const { return spool->Stats(); }

private:
    std::string runId;
    std::uint64_t counter = 0;
    std::unique_ptr<engine::net::EventSpool> spool;
};

} // namespace game
