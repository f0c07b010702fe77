/*
 * Compares the files of a prefs folder with the saves a run traced, to tell whether each key holds
 * a value those saves could have left. ReadTrace turns new trace lines into saves, and Check holds
 * them against two snapshots: the one kept in `current` and a fresh one, which then replaces it.
 * Baseline must therefore run before the first Check, and each Check needs the saves made since
 * the snapshot before it, in the order they were made. `history` carries known hashes from one
 * call to the next.
 */
#include "tools/crashtest/StoreAudit.h"

#include "game/progress/SaveDocumentReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace crashtest {
namespace {

constexpr std::string_view temporaryMark = ".tmp-";

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads "key hash size" split at white space, so a key cannot hold a space; anything after the
// third word is ignored.
std::optional<TracedSave> ParseLine(std::string_view line) {
    std::istringstream words{std::string(line)};
    TracedSave save;
    std::string hash;
    if (!(words >> save.key >> hash >> save.size)) {
        return std::nullopt;
    }
    auto [end, error] = std::from_chars(hash.data(), hash.data() + hash.size(), save.hash, 16);
    // Parsing stops at the first character that is not a hex digit, so a hash like "12xz" is
    // refused here instead of passing as 0x12.
    if (error != std::errc() || end != hash.data() + hash.size()) {
        return std::nullopt;
    }
    return save;
}

std::string Describe(const std::optional<std::uint64_t>& hash) {
    return hash ? fmt::format("{:016x}", *hash) : std::string("absent");
}

} // namespace

// 64-bit FNV-1a: the XOR comes before the multiply, and the cast keeps bytes above 0x7f from
// sign-extending into the upper bits. Results are compared with the traced hashes, so both sides
// must compute the same function.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

std::vector<TracedSave> ReadTrace(const std::filesystem::path& trace, std::size_t& offset) {
    const std::string text = ReadBytes(trace);
    std::vector<TracedSave> saves;
    while (offset < text.size()) {
        const std::size_t end = text.find('\n', offset);
        // A last line without its newline may still be being written, so `offset` stays at its
        // start for the next call. With "a 1f 3\nb 2" the first line is taken and `offset` stops
        // at 7.
        if (end == std::string::npos) {
            break;
        }
        if (auto save = ParseLine(std::string_view(text).substr(offset, end - offset))) {
            saves.push_back(std::move(*save));
        }
        offset = end + 1;
    }
    return saves;
}

StoreAudit::StoreAudit(std::filesystem::path prefsDir, std::string documentKey_)
    : dir(std::move(prefsDir)), documentKey(std::move(documentKey_)) {}

std::map<std::string, std::optional<StoreAudit::Stored>> StoreAudit::Snapshot() const {
    std::map<std::string, std::optional<Stored>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find(temporaryMark) == std::string::npos) {
            std::string bytes = ReadBytes(entry.path());
            // Braced initialisers run left to right, so the hash is taken before the bytes are
            // moved away.
            files[name] = Stored{Fnv1a(bytes), std::move(bytes)};
        }
    }
    return files;
}

void StoreAudit::Baseline() {
    current = Snapshot();
    for (const auto& [key, value] : current) {
        if (value) {
            history[key].push_back(value->hash);
        }
    }
}

void StoreAudit::CheckDocument(const std::string& bytes, AuditFindings& out) const {
    const game::SaveDocumentRead read = game::ReadSaveDocument(bytes);
    if (!read.record) {
        ++out.unread;
        out.messages.push_back(
            fmt::format("{}: does not read as the save record ({})", documentKey, read.error));
    }
}

AuditFindings StoreAudit::Check(const std::vector<TracedSave>& saves) {
    AuditFindings out;
    auto now = Snapshot();

    std::map<std::string, std::vector<std::uint64_t>> traced;
    std::set<std::string> keys;
    for (const TracedSave& save : saves) {
        traced[save.key].push_back(save.hash);
        keys.insert(save.key);
    }
    // Keys from both snapshots join the traced ones, so a file that vanished or changed without a
    // traced save is checked too.
    for (const auto& [key, value] : current) {
        keys.insert(key);
    }
    for (const auto& [key, value] : now) {
        keys.insert(key);
    }

    const std::string asidePrefix = documentKey + ".damaged-";
    for (const std::string& key : keys) {
        // These copies are only counted, not compared with the trace, and the count repeats in
        // each Check while the file stays.
        if (key.starts_with(asidePrefix)) {
            ++out.keptAside;
            out.messages.push_back(fmt::format("{}: a damaged save document was kept aside", key));
            continue;
        }
        // A key without traced saves gets an empty list, which leaves `older` and `newer` both at
        // `before`: the file must be unchanged.
        const std::vector<std::uint64_t>& seq = traced[key];
        auto hashOf = [](const std::optional<Stored>& s) {
            return s ? std::optional<std::uint64_t>(s->hash) : std::nullopt;
        };
        const std::optional<std::uint64_t> before = hashOf(current[key]);
        // Looking up a missing key adds an empty entry, which reads as absent and later moves into
        // `current` with the rest.
        const std::optional<std::uint64_t> actual = hashOf(now[key]);
        // A save returns only once its rename is on disk, so only the last traced save can be
        // cut off: the value is the last one traced or the one in place before it.
        std::optional<std::uint64_t> older = before;
        std::optional<std::uint64_t> newer = before;
        if (!seq.empty()) {
            // With A in place and B, C traced, B or C passes; with only B traced, A or B passes.
            older = seq.size() >= 2 ? std::optional<std::uint64_t>(seq[seq.size() - 2]) : before;
            newer = seq.back();
        }
        std::vector<std::uint64_t>& seen = history[key];
        // Two empty optionals compare equal, so a file that was absent and still is passes when at
        // most one save was traced.
        if (actual != older && actual != newer) {
            const bool old = actual && std::find(seen.begin(), seen.end(), *actual) != seen.end();
            (actual && !old ? out.torn : out.lost) += 1;
            out.messages.push_back(fmt::format("{}: holds {} ({}), expected {} or {}", key, Describe(actual),
                                               !actual ? "gone"
                                               : old   ? "an older value"
                                                       : "bytes no save wrote",
                                               Describe(older), Describe(newer)));
        }
        seen.insert(seen.end(), seq.begin(), seq.end());
        if (actual) {
            seen.push_back(*actual);
        }
        // Parsed even when the hash matched, since a matching hash shows only which save wrote the
        // bytes, not that they can be read.
        if (key == documentKey && now[key]) {
            CheckDocument(now[key]->bytes, out);
        }
    }

    std::map<std::string, int> temporaries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // Snapshot skips these files, so they need a pass of their own; "a.tmp-7" counts towards
        // "a".
        if (const std::size_t mark = name.find(temporaryMark); mark != std::string::npos) {
            ++temporaries[name.substr(0, mark)];
        }
    }
    for (const auto& [key, count] : temporaries) {
        // The killed run may leave one; the next save of the key sweeps it.
        if (count > 1) {
            ++out.piled;
            out.messages.push_back(fmt::format("{}: {} temporary files pile up beside it", key, count));
        }
    }
    // What was found becomes the next call's `before`, even after a mismatch, so a single bad
    // value is not reported again by later calls.
    current = std::move(now);
    return out;
}

} // namespace crashtest
