/*
 * Keeps a clock that follows elapsed time instead of the device's wall clock, and carries it
 * across runs with a stored JSON anchor. The constructor reads the boot id and elapsed time, lets
 * StartTime() choose the starting time from the stored anchor, and writes a fresh anchor at once.
 * From then on each reading is the anchor time plus the elapsed time since, and Checkpoint()
 * stores the current one together with the boot id, elapsed and device times that the next start
 * compares.
 */
#include "engine/platform/PersistentUnbiasedClock.h"

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <optional>

namespace engine {
namespace {

using std::chrono::duration_cast;
using std::chrono::nanoseconds;

// Moves of the device clock smaller than this are clock sync corrections, not worth a log line.
constexpr auto reportedShift = std::chrono::seconds(60);

// One moment seen by three clocks; the elapsed value only has meaning within the boot named by
// bootId.
struct StoredAnchor {
    std::string bootId;
    SystemTime unbiased;
    nanoseconds elapsed;
    SystemTime device;
};

std::int64_t ToNs(SystemTime t) {
    return duration_cast<nanoseconds>(t.time_since_epoch()).count();
}
SystemTime FromNs(std::int64_t ns) {
    // The cast drops whatever the system clock's own tick cannot hold where that is coarser than a
    // nanosecond.
    return SystemTime(duration_cast<SystemTime::duration>(nanoseconds(ns)));
}

std::optional<StoredAnchor> ParseAnchor(const std::string& text, const std::string& where) {
    // With exceptions turned off, bad text gives a discarded value instead of throwing.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning(
            fmt::format("{}: not a JSON object; the unbiased clock starts from the device clock", where));
        return std::nullopt;
    }
    for (const char* field : {"unbiasedNs", "elapsedNs", "deviceNs"}) {
        if (!json.contains(field) || !json[field].is_number_integer()) {
            Log::Warning(
                fmt::format("{}: field \"{}\" is missing or not an integer; the unbiased clock starts "
                            "from the device clock",
                            where, field));
            return std::nullopt;
        }
    }
    // Readings from 1970 to 2200 and an uptime under a century: anything else is a damaged or edited
    // anchor, and adding the time passed to it could overflow the clock.
    constexpr std::int64_t latestNs = 7'258'118'400'000'000'000;        // 2200-01-01
    constexpr std::int64_t longestUptimeNs = 3'155'760'000'000'000'000; // 100 years
    for (auto [field, most] :
         {std::pair{"unbiasedNs", latestNs}, {"elapsedNs", longestUptimeNs}, {"deviceNs", latestNs}}) {
        // A number above the signed range reads back negative here, so it is refused too.
        const std::int64_t value = json[field].get<std::int64_t>();
        if (value < 0 || value > most) {
            Log::Warning(fmt::format(
                "{}: field \"{}\" is {} out of range; the unbiased clock starts from the device clock", where,
                field, json[field].dump()));
            return std::nullopt;
        }
    }
    StoredAnchor anchor;
    // The boot id is optional: without it the anchor still loads, but it cannot match the current
    // boot and StartTime() takes its fallback.
    if (json.contains("bootId") && json["bootId"].is_string()) {
        anchor.bootId = json["bootId"].get<std::string>();
    }
    anchor.unbiased = FromNs(json["unbiasedNs"].get<std::int64_t>());
    anchor.elapsed = nanoseconds(json["elapsedNs"].get<std::int64_t>());
    anchor.device = FromNs(json["deviceNs"].get<std::int64_t>());
    return anchor;
}

std::string ReadBootId() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    // If the file cannot be read the id stays empty, which StartTime() treats as an unknown boot.
    std::getline(file, id);
    return id;
}

nanoseconds BootTime() {
    timespec now{};
    // CLOCK_BOOTTIME also counts time spent suspended; the monotonic fallback does not on Linux.
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    }
    return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

} // namespace

PersistentUnbiasedClock::Sources PersistentUnbiasedClock::Sources::System() {
    return {[] { return std::chrono::system_clock::now(); }, BootTime, ReadBootId};
}

PersistentUnbiasedClock::PersistentUnbiasedClock(PreferenceStore prefs, Sources from)
    : store(std::move(prefs)), sources(std::move(from)) {
    // The order matters: StartTime() compares against bootId, and Checkpoint() takes its reading
    // from anchorElapsed, anchorTime and latest.
    bootId = sources.bootId();
    anchorElapsed = sources.elapsed();
    anchorTime = StartTime(anchorElapsed, sources.wall());
    latest = anchorTime;
    Checkpoint();
}

PersistentUnbiasedClock::~PersistentUnbiasedClock() {
    Checkpoint();
}

SystemTime PersistentUnbiasedClock::StartTime(nanoseconds elapsedNow, SystemTime wallNow) const {
    auto text = store.GetString(anchorKey);
    if (!text) {
        return wallNow;
    }
    auto where = (store.Directory() / std::string(anchorKey)).string();
    auto stored = ParseAnchor(*text, where);
    if (!stored) {
        return wallNow;
    }
    // Elapsed values can be compared only within one boot. An empty id proves nothing, and an
    // elapsed time below the stored one means the counter has restarted.
    if (!bootId.empty() && stored->bootId == bootId && elapsedNow >= stored->elapsed) {
        auto passed = elapsedNow - stored->elapsed;
        // Shift is how far the wall clock moved beyond the time that really passed. With a stored
        // unbiased and device time of 1000 s at elapsed 50 s, and now elapsed 80 s and wall 5000
        // s, passed is 30 and shift is 3970: the jump is logged and the clock resumes at 1030 s.
        auto shift = (wallNow - stored->device) - passed;
        if (shift > reportedShift || shift < -reportedShift) {
            Log::Info(
                fmt::format("unbiased clock: the device clock moved by {} s since the last run; ignored",
                            duration_cast<std::chrono::seconds>(shift).count()));
        }
        return stored->unbiased + duration_cast<SystemTime::duration>(passed);
    }
    // After a reboot the elapsed clock restarted, so the gap cannot be measured: trust the device
    // clock, but a device clock set back must not move the unbiased time back with it.
    return std::max(wallNow, stored->unbiased);
}

SystemTime PersistentUnbiasedClock::ReadingAt(nanoseconds elapsedNow) const {
    // Clamped at zero, so an elapsed source that steps back cannot give a time before the anchor.
    auto passed = std::max(elapsedNow - anchorElapsed, nanoseconds(0));
    // Remembers the highest reading given, even when called from the const Now(), so that readings
    // never go backwards.
    latest = std::max(latest, anchorTime + duration_cast<SystemTime::duration>(passed));
    return latest;
}

SystemTime PersistentUnbiasedClock::Now() const {
    return ReadingAt(sources.elapsed());
}

void PersistentUnbiasedClock::Checkpoint() {
    // Read once and used for both the reading and elapsedNs. Two separate reads would describe
    // different moments, and the next start would gain or lose the difference.
    auto elapsedNow = sources.elapsed();
    nlohmann::json anchor = {{"bootId", bootId},
                             {"unbiasedNs", ToNs(ReadingAt(elapsedNow))},
                             {"elapsedNs", elapsedNow.count()},
                             {"deviceNs", ToNs(sources.wall())}};
    store.SetString(anchorKey, anchor.dump());
}

} // namespace engine
