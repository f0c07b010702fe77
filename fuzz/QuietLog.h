#pragma once

#include "engine/base/Log.h"

namespace fuzz {

/// Drops every log line: loaders report each refused input, and writing millions of them to
/// stderr would cost more than the parsing. Call once from LLVMFuzzerInitialize.
inline void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

} // namespace fuzz
