#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A key-value store of strings that survives restarts. Each key is its own file
/// `<dir>/prefs/<key>` holding the raw value; a save is atomic and durable (temporary file,
/// flush to disk, rename over the old one), so a crash leaves the old value or the new one.
/// Used from the main thread only; a copy refers to the same folder.
class PreferenceStore {
public:
    /// Keys are 1 to 200 letters, digits, '_', '-' and '.', not starting with '.' and not
    /// containing ".tmp-" (the temporary files' mark); others are refused.
    static bool IsValidKey(std::string_view key);

    /// The folder is `<dataDir>/prefs`; nothing is created until the first save.
    explicit PreferenceStore(std::filesystem::path dataDir);

    /// The stored value; nullopt when the key is missing, invalid or unreadable (the last two logged).
    std::optional<std::string> GetString(std::string_view key) const;
    /// Writes and flushes at once. Returns false (and logs why) when the value could not be stored.
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// Removes the key; true when it is gone afterwards (a missing key is not an error).
    bool DeleteKey(std::string_view key);
    /// Copies the stored value of `key` beside it as `<key>.<suffix>`; for keeping a damaged one aside.
    /// An earlier copy with the same suffix is replaced, so pass a unique suffix to keep several.
    bool KeepAside(std::string_view key, std::string_view suffix);

    /// The value read as decimal text; `fallback` when missing or not a number in range.
    int GetInt(std::string_view key, int fallback = 0) const;
    bool SetInt(std::string_view key, int value);

    const std::filesystem::path& Directory() const { return dir; }

    /// Why saves fail, while they do, in words for the player: set by a save that failed ("the data
    /// folder cannot be written (Permission denied)"; the log line names the file), cleared by one
    /// that worked. Only the first failure of such a run of
    /// failures is logged, so a folder that cannot be written gives one line, not one per save.
    const std::optional<std::string>& WriteProblem() const { return writeProblem; }

    /// Called with the flushed temporary file just before it is renamed over the key (crash tests).
    using BeforeRenameHook = std::function<void(const std::filesystem::path& tempFile)>;
    void SetBeforeRenameHook(BeforeRenameHook hook) { beforeRename = std::move(hook); }

private:
    // A key's file and this process's temporary file for it, made at its first save.
    struct KeyFiles {
        std::filesystem::path target;
        std::filesystem::path temp;
        int pid = 0; // the process `temp` is named for (a forked child makes its own)
    };

    bool CheckKey(std::string_view key, std::string_view operation) const;
    bool EnsureDirectory(std::string& why);
    void RemoveLeftoverTemporaries(std::string_view key);
    const KeyFiles& FilesOf(std::string_view key);
    bool WriteDurably(const std::string& key, std::string_view value);
    void WriteFailed(const std::string& logLine, std::string problem);

    std::filesystem::path dir; // <dataDir>/prefs
    BeforeRenameHook beforeRename;
    std::optional<std::string> writeProblem;
    // Kept between saves (shared by copies), so that a save of a key saved before allocates
    // nothing: the key's paths, and the folder opened for the sweep of leftovers (a DIR, rewound
    // at each save; opened again when the folder is made anew).
    std::shared_ptr<std::map<std::string, KeyFiles, std::less<>>> files =
        std::make_shared<std::map<std::string, KeyFiles, std::less<>>>();
    std::shared_ptr<void> listing;
};

} // namespace engine
