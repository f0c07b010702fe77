/*
 * Times two workloads with a steady clock and reports each as a JSON object of percentiles. The
 * engine figure steps a BusyWorld, while the save figure alternates preference-store saves with
 * bare durable writes of one generated document. RunBench prints both and turns an "error" key in
 * the save figure into its exit status. Raw samples stay unrounded until the figures are filled
 * in.
 */
#include "engine/app/Bench.h"

#include "engine/app/BareWrite.h"
#include "engine/app/BusyWorld.h"
#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Rounded(double ms) {
    // Keeps four decimals of a millisecond, so 1.23456 becomes 1.2346.
    return std::round(ms * 1e4) / 1e4;
}

} // namespace

Percentiles PercentilesOf(std::vector<double> ms) {
    if (ms.empty()) {
        return {};
    }
    std::sort(ms.begin(), ms.end());
    auto rank = [&](double p) {
        // The rank is rounded up and then made zero-based: with 3 samples, p50 gives ceil(1.5) - 1
        // = index 1 and p99 gives ceil(2.97) - 1 = index 2. An empty set must have returned
        // already, since size() - 1 would wrap.
        const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(ms.size()))) - 1;
        return ms[std::min(index, ms.size() - 1)];
    };
    return {rank(0.50), rank(0.99)};
}

nlohmann::ordered_json MeasureEngineFrame(int objects, int routines, int tweens, int frames) {
    BusyWorld busy(objects, routines, tweens);
    for (int i = 0; i < 120; ++i) {
        busy.Step(); // warm caches and let the routines spread out
    }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        busy.Step();
        // The elapsed time is computed before push_back runs, so storing the sample is not part of
        // the measured frame.
        samples.push_back(MillisecondsSince(start));
    }
    const Percentiles p = PercentilesOf(std::move(samples));
    return {{"name", "engine_frame"},  {"objects", objects}, {"routines", routines},
            {"tweens", tweens},        {"frames", frames},   {"p50_ms", Rounded(p.p50)},
            {"p99_ms", Rounded(p.p99)}};
}

std::string SampleDocument(std::size_t bytes) {
    std::string doc = "{\"records\":[";
    for (int i = 0;; ++i) {
        std::string record = fmt::format("{}{{\"id\":{},\"score\":{},\"name\":\"song{}\"}}", i ? "," : "", i,
                                         (i * 7919) % 100000, i);
        // The 2 reserves room for the closing "]}". The empty document already takes 14 bytes, so
        // a smaller request cannot be met.
        if (doc.size() + record.size() + 2 > bytes) {
            break;
        }
        doc += record;
    }
    // Spaces fill the rest, so the text stays valid JSON of exactly the size asked for.
    doc.append(bytes > doc.size() + 2 ? bytes - doc.size() - 2 : 0, ' ');
    doc += "]}";
    return doc;
}

nlohmann::ordered_json MeasurePreferenceSave(const std::filesystem::path& scratchDir, std::size_t bytes,
                                             int rounds) {
    nlohmann::ordered_json figure = {{"name", "prefs_save"}, {"bytes", bytes}, {"rounds", rounds}};
    std::error_code ec;
    const std::filesystem::path bareDir = scratchDir / "bare";
    std::filesystem::create_directories(bareDir, ec);
    PreferenceStore store(scratchDir);
    const std::string document = SampleDocument(bytes);

    std::vector<double> storeMs;
    std::vector<double> bareMs;
    // Alternating keeps both on the same disk state; the first round of each is a warm-up.
    for (int i = 0; i <= rounds; ++i) {
        // The loop runs rounds + 1 times, and round 0 is checked for failure like the others
        // although its times are dropped.
        auto start = Clock::now();
        const bool stored = store.SetString("GameData", document);
        const double storeTime = MillisecondsSince(start);
        start = Clock::now();
        const bool bare = BareDurableWrite(bareDir / "GameData.tmp", bareDir / "GameData", document);
        const double bareTime = MillisecondsSince(start);
        if (!stored || !bare) {
            // A failure ends the measurement without percentiles; callers recognise it by the
            // "error" key.
            figure["error"] = fmt::format("{} write failed in {}", stored ? "the bare" : "the store's",
                                          scratchDir.string());
            return figure;
        }
        if (i > 0) {
            storeMs.push_back(storeTime);
            bareMs.push_back(bareTime);
        }
    }
    const Percentiles s = PercentilesOf(std::move(storeMs));
    const Percentiles b = PercentilesOf(std::move(bareMs));
    figure["store_p50_ms"] = Rounded(s.p50);
    figure["store_p99_ms"] = Rounded(s.p99);
    figure["bare_p50_ms"] = Rounded(b.p50);
    figure["bare_p99_ms"] = Rounded(b.p99);
    // Ratios use the unrounded percentiles and keep two decimals: 3.0 ms against 2.4 ms gives
    // 1.25. A zero divisor, as when no rounds were kept, yields 0 instead of infinity or NaN,
    // which JSON cannot represent.
    figure["ratio_p50"] = b.p50 > 0 ? std::round(s.p50 / b.p50 * 100) / 100 : 0.0;
    figure["ratio_p99"] = b.p99 > 0 ? std::round(s.p99 / b.p99 * 100) / 100 : 0.0;
    return figure;
}

int RunBench(std::ostream& out, const std::filesystem::path& scratchDir) {
    int status = 0;
    out << MeasureEngineFrame().dump() << std::endl;
    const nlohmann::ordered_json save = MeasurePreferenceSave(scratchDir);
    status = save.contains("error") ? 1 : status;
    out << save.dump() << std::endl;
    std::error_code ec;
    // Removes the whole directory, including anything that was there beforehand, so pass one that
    // holds nothing worth keeping. A failed removal does not change the status.
    std::filesystem::remove_all(scratchDir, ec);
    return status;
}

} // namespace engine
