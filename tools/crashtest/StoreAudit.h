#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crashtest {

/// FNV-1a 64 of `bytes`, the hash the preference store's save trace writes.
std::uint64_t Fnv1a(std::string_view bytes);

/// One line of the save trace (LANEFIRE_STORE_TRACE): a save about to be renamed into place.
struct TracedSave {
    std::string key;
    std::uint64_t hash = 0;
    std::size_t size = 0;
};

/// Reads the trace's lines from byte `offset` on; `offset` moves past the last whole line. A line
/// that does not read (a kill can cut the last one short) is left for the next call.
std::vector<TracedSave> ReadTrace(const std::filesystem::path& trace, std::size_t& offset);

/// What one audit after a kill found wrong; all zero is a pass.
struct AuditFindings {
    int torn = 0;      ///< a stored value that is neither the one before nor the one after its last save
    int lost = 0;      ///< a stored value older than the one before the last save, or gone
    int unread = 0;    ///< a save document that is whole but does not read as the game's record
    int piled = 0;     ///< a key with more than one temporary file beside it
    int keptAside = 0; ///< a damaged copy of the save document was kept aside
    std::vector<std::string> messages;
    bool Passed() const { return torn + lost + unread + piled + keptAside == 0; }
};

/// Follows the preference folder across runs that may be killed at any instant. For each key it
/// knows the value that was in place when the run began and the saves the run traced, so it can
/// tell "the old document or the new one" from anything else.
class StoreAudit {
public:
    /// `prefsDir` is DATA/prefs; `documentKey` is the save document, which must also read back.
    StoreAudit(std::filesystem::path prefsDir, std::string documentKey);

    /// Takes the folder as it is now as the starting point (before the first run).
    void Baseline();
    /// Checks the folder after a run that traced `saves`, then takes it as the next starting point.
    AuditFindings Check(const std::vector<TracedSave>& saves);

private:
    struct Stored {
        std::uint64_t hash;
        std::string bytes;
    };
    std::map<std::string, std::optional<Stored>> Snapshot() const;
    void CheckDocument(const std::string& bytes, AuditFindings& out) const;

    std::filesystem::path dir;
    std::string documentKey;
    /// The value of each key at the start of the coming run (nullopt: absent).
    std::map<std::string, std::optional<Stored>> current;
    /// Every hash each key has held or was saved with, to tell an old value from a broken one.
    std::map<std::string, std::vector<std::uint64_t>> history;
};

} // namespace crashtest
