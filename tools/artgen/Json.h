#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace artgen {

/// Insertion-ordered JSON, so the generated files keep a stable, readable field order.
using Json = nlohmann::ordered_json;

/// Compact text of `value` with every number rounded to 0.01 and written in its shortest fixed
/// form ("12", "-3.5", "0.25"), so output is byte-identical across compilers and machines.
std::string WriteCompact(const Json& value);

} // namespace artgen
