/*
 * Stores each preference as one file in the prefs folder, checking every key before it becomes a
 * file name. Saves all end in WriteDurably, which makes the folder, sweeps old temporary files,
 * writes a new one and has it renamed over the target. Integers are stored as text through the
 * string functions, and KeepAside is a read followed by a save under a longer key. The outcome of
 * the latest save is remembered in writeProblem, which also decides whether a failure is logged.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/base/Log.h"
#include "engine/platform/DurableFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::string_view temporaryMark = ".tmp-";
// The longest name is 200 characters, plus 5 for the mark, plus the digits of the pid: 215 with a
// ten-digit pid.
constexpr size_t maxKeyLength = 200; // leaves room for ".tmp-<pid>" within a 255-byte file name

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Makes a refused key fit for one log line: at most 64 bytes are kept, and bytes outside printable
// ASCII are written as hex, so a newline becomes \x0a.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 64)) {
        auto byte = static_cast<unsigned char>(c);
        out += (byte >= 0x20 && byte < 0x7f) ? std::string(1, c) : fmt::format("\\x{:02x}", byte);
    }
    return out;
}

// FNV-1a, 64 bits: enough to tell one saved document from another in a crash test.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the upper
        // bits of the hash too.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

// Crash tests set LANEFIRE_STORE_TRACE=FILE to learn which document each save was about to put
// in place: "<key> <fnv1a-64 hex> <size>\n" is appended and flushed before the rename, so after
// a kill the file on disk is either the last traced one or the one traced before it.
bool Tracing() {
    const char* trace = std::getenv("LANEFIRE_STORE_TRACE");
    return trace != nullptr && *trace != '\0';
}

void TraceSave(const std::string& key, std::string_view value) {
    // Needed although the caller tests as well: the hook also runs when only beforeRename is set,
    // and then there is no file to append to.
    if (!Tracing()) {
        return;
    }
    const char* trace = std::getenv("LANEFIRE_STORE_TRACE");
    const std::string line = fmt::format("{} {:016x} {}\n", key, Fnv1a(value), value.size());
    int fd = ::open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!ok) {
        Log::Error(
            fmt::format("preferences: cannot append to the save trace {} ({})", trace, std::strerror(errno)));
    }
}

} // namespace

// A key passes only if it can serve as a plain file name. Slashes are not key characters and a
// leading dot is refused, so a key cannot name "..", a hidden file or another folder. Refusing the
// temporary mark keeps the sweep of leftovers from deleting a real value.
bool PreferenceStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > maxKeyLength || key.front() == '.' ||
        key.find(temporaryMark) != std::string_view::npos) {
        return false;
    }
    for (char c : key) {
        if (!IsKeyChar(c)) {
            return false;
        }
    }
    return true;
}

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : dir(std::move(dataDir) / "prefs") {}

bool PreferenceStore::CheckKey(std::string_view key, std::string_view operation) const {
    if (IsValidKey(key)) {
        return true;
    }
    Log::Error(
        fmt::format("preferences: refused {} of key \"{}\" in {}: keys are letters, digits, '_', '-' and "
                    "'.', not starting with '.'",
                    operation, Printable(key), dir.string()));
    return false;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    if (!CheckKey(key, "read")) {
        return std::nullopt;
    }
    auto file = dir / std::string(key);
    durable::Result result;
    auto value = durable::ReadAll(file, result);
    // A missing file is the ordinary state of a key never saved, so ENOENT gives nullopt without a
    // log line.
    if (!result && result.error != ENOENT) {
        Log::Error(fmt::format("preferences: cannot read {} ({}: {})", file.string(), result.step,
                               std::strerror(result.error)));
    }
    return value;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::error_code error;
    return CheckKey(key, "lookup") && std::filesystem::is_regular_file(dir / std::string(key), error);
}

// Runs at each save, so a folder deleted while the program runs is made again. An existing folder
// is not an error: create_directories then returns false with no error set. On failure `why` ends
// with the reason in brackets, a form WriteDurably relies on.
bool PreferenceStore::EnsureDirectory(std::string& why) {
    std::error_code error;
    bool created = std::filesystem::create_directories(dir, error);
    if (error) {
        why = fmt::format("cannot create the folder {} ({})", dir.string(), error.message());
        return false;
    }
    if (created) {
        // The new folder's own entry must reach the disk too, or a crash could lose it and
        // with it the first save.
        durable::SyncDirectory(dir.parent_path());
        listing.reset(); // a listing opened before lists a folder that is gone
    }
    return true;
}

// Matches the key followed directly by the mark, whatever the pid, since a leftover carries the
// pid of an earlier process. For the key "song", "song.tmp-41" is removed while "song2.tmp-41" and
// "song" stay. If the folder cannot be opened the sweep is skipped and the save goes on.
void PreferenceStore::RemoveLeftoverTemporaries(std::string_view key) {
    if (!listing) {
        if (DIR* opened = ::opendir(dir.c_str())) {
            listing = std::shared_ptr<void>(opened, [](void* d) { ::closedir(static_cast<DIR*>(d)); });
        } else {
            return;
        }
    }
    // The stream stands at its end after the previous sweep; rewinding also makes it see the
    // folder's present entries.
    DIR* folder = static_cast<DIR*>(listing.get());
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name.starts_with(key) && name.substr(key.size()).starts_with(temporaryMark)) {
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        }
    }
}

// The reference stays valid while other keys are added, because map nodes do not move. The
// temporary name is rebuilt when the pid differs from the stored one, so a forked child does not
// write to its parent's file.
const PreferenceStore::KeyFiles& PreferenceStore::FilesOf(std::string_view key) {
    const int pid = static_cast<int>(::getpid());
    auto it = files->find(key);
    if (it == files->end()) {
        it = files->emplace(std::string(key), KeyFiles{dir / std::string(key), {}, 0}).first;
    }
    if (it->second.pid != pid) {
        it->second.temp = dir / fmt::format("{}{}{}", key, temporaryMark, pid);
        it->second.pid = pid;
    }
    return it->second;
}

// The test must come before the assignment, as it looks at whether the previous save failed too.
// Later failures still update the text, so the player sees the current reason.
void PreferenceStore::WriteFailed(const std::string& logLine, std::string problem) {
    if (!writeProblem) {
        Log::Error(
            fmt::format("preferences: {}; further saves that fail are not logged until one works", logLine));
    }
    writeProblem = std::move(problem);
}

bool PreferenceStore::WriteDurably(const std::string& key, std::string_view value) {
    std::string why;
    if (!EnsureDirectory(why)) {
        // Reuses the bracketed end of `why`: from "cannot create the folder /d/prefs (Permission
        // denied)" it takes "Permission denied)", closing bracket included, which completes the
        // bracket opened here.
        WriteFailed(why, "the data folder cannot be written (" + why.substr(why.rfind('(') + 1));
        return false;
    }
    // A crash between writing and renaming leaves a temporary file that is never read; it is
    // swept here, before this save makes its own.
    RemoveLeftoverTemporaries(key);
    const KeyFiles& paths = FilesOf(key);
    // The hook only where there is something to call (a function of three references would be
    // allocated for each save).
    std::function<void(const std::filesystem::path&)> hook;
    if (beforeRename || Tracing()) {
        hook = [&](const std::filesystem::path& flushed) {
            // The trace line is written first, so a test hook that kills the process here still
            // finds this save recorded.
            TraceSave(key, value);
            if (beforeRename) {
                beforeRename(flushed);
            }
        };
    }
    auto result = durable::ReplaceFile(paths.temp, paths.target, value, hook, &dir);
    if (!result) {
        WriteFailed(fmt::format("cannot save {} ({}: {})", paths.target.string(), result.step,
                                std::strerror(result.error)),
                    fmt::format("the data folder cannot be written ({})", std::strerror(result.error)));
        return false;
    }
    writeProblem.reset();
    return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return CheckKey(key, "save") && WriteDurably(std::string(key), value);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!CheckKey(key, "delete")) {
        return false;
    }
    auto file = dir / std::string(key);
    std::error_code error;
    // False without an error means the file was not there, which counts as deleted; only a real
    // error is a failure.
    if (!std::filesystem::remove(file, error)) {
        if (error) {
            Log::Error(fmt::format("preferences: cannot delete {} ({})", file.string(), error.message()));
            return false;
        }
        return true;
    }
    // Flushes the folder so that the removal itself survives a crash.
    durable::SyncDirectory(dir);
    return true;
}

// The original stays in place, and the copy is an ordinary key that GetString can read. The
// combined name must obey the key rules too: a 195-character key with the suffix "damaged" makes
// 203 characters and is refused.
bool PreferenceStore::KeepAside(std::string_view key, std::string_view suffix) {
    if (!CheckKey(key, "keep-aside")) {
        return false;
    }
    std::string aside = fmt::format("{}.{}", key, suffix);
    // An empty suffix is tested separately, because "song." would pass as a valid key.
    if (suffix.empty() || !IsValidKey(aside)) {
        Log::Error(fmt::format("preferences: refused keep-aside of \"{}\" in {}: bad suffix \"{}\"", key,
                               dir.string(), Printable(suffix)));
        return false;
    }
    auto value = GetString(key);
    if (!value) {
        Log::Error(fmt::format("preferences: nothing to keep aside, {} is missing or unreadable",
                               (dir / std::string(key)).string()));
        return false;
    }
    return WriteDurably(aside, *value);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto text = GetString(key);
    if (!text) {
        return fallback;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, error] = std::from_chars(text->data(), end, value);
    // The whole text must be consumed: "42" gives 42, while "42x", " 42", an empty value and
    // "99999999999" (too large for a 32-bit int) give the fallback.
    return (error == std::errc() && ptr == end) ? value : fallback;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return SetString(key, fmt::format("{}", value));
}

} // namespace engine
