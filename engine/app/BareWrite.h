#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// The least a durable save can do: write `bytes` to `temp`, fsync it, close it, rename it over
/// `target`. The yardstick a preference-store save is measured against. False on any failure.
bool BareDurableWrite(const std::filesystem::path& temp, const std::filesystem::path& target,
                      std::string_view bytes);

} // namespace engine
