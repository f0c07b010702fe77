#pragma once

#include "tools/artgen/Paint.h"
#include "tools/datafields/DataFields.h"

#include <string>

namespace artgen {

// The generator's data files (data/*.json) are read by the tools' strict reader.
using datafields::DataError;
using datafields::DataFields;
using datafields::DataJson;
using datafields::DataPlace;
using datafields::ReadDataFile;

/// A "#rrggbb" `value` at `place`.
Rgb ColorAt(const DataJson& value, const DataPlace& place);
/// The "#rrggbb" at `key`.
Rgb Color(DataFields& fields, const std::string& key);

} // namespace artgen
