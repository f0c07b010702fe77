#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A key-value store of strings that survives restarts. Each key is its own file
/// `<dir>/prefs/<key>` holding the raw value; a save is atomic and durable (temporary file,
/// flush to disk, rename over the old one), so a crash leaves the old value or the new one.
class PreferenceStore {
public:
    /// Keys are letters, digits, '_', '-' and '.', not starting with '.'; others are refused.
    static bool IsValidKey(std::string_view key);

    explicit PreferenceStore(std::filesystem::path dataDir);

    std::optional<std::string> GetString(std::string_view key) const;
    /// Writes and flushes at once. Returns false (and logs why) when the value could not be stored.
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    /// Copies the stored value of `key` beside it as `<key>.<suffix>`; for keeping a damaged one aside.
    bool KeepAside(std::string_view key, std::string_view suffix);

    int GetInt(std::string_view key, int fallback = 0) const;
    bool SetInt(std::string_view key, int value);

    const std::filesystem::path& Directory() const { return dir; }

private:
    std::filesystem::path dir; // <dataDir>/prefs
};

} // namespace engine
