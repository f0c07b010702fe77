#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string_view>

namespace game {

class RemoteConfig;

/// The kind a remote value must have.
enum class RemoteType { Bool, Int, Float };

/// One remote-configured setting: its key, kind, registered default, accepted range and where the
/// value read goes.
struct RemoteSetting {
    std::string_view key;
    RemoteType type;
    double defaultValue;
    double min;
    double max;
    void (*store)(double value);
};

/// The ten settings, in the order they are read.
std::span<const RemoteSetting> RemoteSettings();

/// The registered defaults of RemoteSettings(), as a JSON object.
nlohmann::json RemoteDefaults();

/// Reads every setting from `config` in order and stores it, logging "<key> <value>" for each.
/// A value of the wrong kind or out of range is refused with a warning and the default is stored.
void ReadRemoteSettings(const RemoteConfig& config);

} // namespace game
