/*
 * Looks up settings in layered JSON objects, checks their types and throws a DataError that names
 * the place of whatever is wrong. The typed getters go through Find or Require, which note the key
 * as asked for and fill in its place, and then through the matching NumberAt, BoolAt or TextAt.
 * Done comes last and compares the keys present with those asked for. The layers are pointers into
 * parsed documents, so those documents must outlive the reader and stay unchanged.
 */
#include "tools/datafields/DataFields.h"

#include <cmath>
#include <fstream>

namespace datafields {

DataJson ReadDataFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw DataError(file + ": cannot be read");
    }
    try {
        return DataJson::parse(in);
    } catch (const DataJson::exception& e) {
        throw DataError(file + ": not valid JSON (" + e.what() + ")");
    }
}

// At the top the key stands alone, without a leading dot: "body" under an empty path gives "body",
// and "top" under "skins[0]" gives "skins[0].top".
DataPlace DataPlace::Member(const std::string& key) const {
    return {file, path.empty() ? key : path + "." + key};
}

DataPlace DataPlace::Item(std::size_t index) const {
    return {file, path + "[" + std::to_string(index) + "]"};
}

std::string DataPlace::Text() const {
    return path.empty() ? file : file + ": " + path;
}

void DataPlace::Fail(const std::string& what) const {
    throw DataError(Text() + ": " + what);
}

// The loop reads the member, since the parameter has been moved from. At least one layer is
// needed, because Place takes the first.
DataFields::DataFields(std::vector<std::pair<const DataJson*, DataPlace>> layers_)
    : layers(std::move(layers_)) {
    for (const auto& [object, place] : layers) {
        if (!object->is_object()) {
            place.Fail("expected an object");
        }
    }
}

// Layers without the key are skipped and the others keep their order, so the most specific still
// wins. Only the group's own key is noted here; the keys inside are tracked by the returned
// reader, which needs its own call to Done.
DataFields DataFields::Group(const std::string& key) {
    asked.insert(key);
    std::vector<std::pair<const DataJson*, DataPlace>> inner;
    for (const auto& [object, place] : layers) {
        auto it = object->find(key);
        if (it != object->end()) {
            inner.emplace_back(&*it, place.Member(key));
        }
    }
    if (inner.empty()) {
        PlaceOf(key).Fail("is missing");
    }
    return DataFields(std::move(inner));
}

// Added at the back, so it supplies only keys the present layers lack. Its keys fall under the
// check in Done too.
void DataFields::AddFallback(const DataJson& object, const DataPlace& place) {
    if (!object.is_object()) {
        place.Fail("expected an object");
    }
    layers.emplace_back(&object, place);
}

// The key is noted even when no layer has it, and the search stops at the first layer that does. A
// JSON null counts as present there: it hides lower layers and then fails the typed getters.
const DataJson* DataFields::Find(const std::string& key, DataPlace* place) {
    asked.insert(key);
    for (const auto& [object, at] : layers) {
        auto it = object->find(key);
        if (it != object->end()) {
            if (place) {
                *place = at.Member(key);
            }
            return &*it;
        }
    }
    if (place) {
        *place = PlaceOf(key);
    }
    return nullptr;
}

const DataJson& DataFields::Require(const std::string& key, DataPlace* place) {
    if (const DataJson* value = Find(key, place)) {
        return *value;
    }
    PlaceOf(key).Fail("is missing");
}

double DataFields::Number(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return NumberAt(value, place);
}

bool DataFields::Bool(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return BoolAt(value, place);
}

// Only absence gives an empty result. A value of the wrong type still throws, as it does for a
// required field.
std::optional<double> DataFields::OptionalNumber(const std::string& key) {
    DataPlace place;
    const DataJson* value = Find(key, &place);
    return value ? std::optional<double>(NumberAt(*value, place)) : std::nullopt;
}

std::optional<bool> DataFields::OptionalBool(const std::string& key) {
    DataPlace place;
    const DataJson* value = Find(key, &place);
    return value ? std::optional<bool>(BoolAt(*value, place)) : std::nullopt;
}

std::string DataFields::Text(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return TextAt(value, place);
}

std::string DataFields::AnyText(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return TextAt(value, place, true);
}

// Call this after the last lookup. It goes through lower layers as well, so a misspelt key in a
// shared base is reported even when the object itself is correct.
void DataFields::Done() const {
    for (const auto& [object, place] : layers) {
        for (const auto& [key, value] : object->items()) {
            if (!asked.count(key)) {
                place.Member(key).Fail("is not a setting here");
            }
        }
    }
}

// Does not note the key as asked for, so finding a place for a message never hides a key from
// Done.
DataPlace DataFields::PlaceOf(const std::string& key) const {
    for (const auto& [object, place] : layers) {
        if (object->contains(key)) {
            return place.Member(key);
        }
    }
    return Place().Member(key);
}

// Whole numbers pass as well and are converted, so 3 is read as 3.0.
double DataFields::NumberAt(const DataJson& value, const DataPlace& place) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        place.Fail("expected a number");
    }
    return value.get<double>();
}

bool DataFields::BoolAt(const DataJson& value, const DataPlace& place) {
    if (!value.is_boolean()) {
        place.Fail("expected true or false");
    }
    return value.get<bool>();
}

std::string DataFields::TextAt(const DataJson& value, const DataPlace& place, bool mayBeEmpty) {
    // The type test must come first, because get_ref throws the library's own error, without the
    // place, on a value that is not a string.
    if (!value.is_string() || (!mayBeEmpty && value.get_ref<const std::string&>().empty())) {
        place.Fail("expected a text");
    }
    return value.get<std::string>();
}

} // namespace datafields
