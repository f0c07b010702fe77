#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::durable {

/// The outcome of a file operation: `error` is 0 on success, else the errno, and `step` says
/// which call failed ("open", "write", "fsync", "rename", ...), for the log line.
struct Result {
    int error = 0;
    const char* step = "";
    explicit operator bool() const { return error == 0; }
};

/// Reads the whole file. A missing file gives nullopt with error ENOENT.
std::optional<std::string> ReadAll(const std::filesystem::path& file, Result& result);

/// Writes `bytes` to `temp` (created or truncated, mode 0644 less the umask), flushes it to disk,
/// calls `beforeRename` if set, renames it over `target` and flushes their folder (`folder`, or
/// the target's when null). On failure the temporary file is removed and `target` is untouched.
Result ReplaceFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                   std::string_view bytes,
                   const std::function<void(const std::filesystem::path&)>& beforeRename = {},
                   const std::filesystem::path* folder = nullptr);

/// Flushes a folder's entries (a rename or an unlink in it) to disk (in the browser: copies the
/// data folder to IndexedDB).
Result SyncDirectory(const std::filesystem::path& folder);

} // namespace engine::durable
