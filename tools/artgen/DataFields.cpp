#include "tools/artgen/DataFields.h"

#include <cmath>
#include <fstream>

namespace artgen {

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

DataFields::DataFields(std::vector<std::pair<const DataJson*, DataPlace>> layers_)
    : layers(std::move(layers_)) {
    for (const auto& [object, place] : layers) {
        if (!object->is_object()) {
            place.Fail("expected an object");
        }
    }
}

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

void DataFields::AddFallback(const DataJson& object, const DataPlace& place) {
    if (!object.is_object()) {
        place.Fail("expected an object");
    }
    layers.emplace_back(&object, place);
}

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
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        place.Fail("expected a number");
    }
    return value.get<double>();
}

bool DataFields::Bool(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    if (!value.is_boolean()) {
        place.Fail("expected true or false");
    }
    return value.get<bool>();
}

std::string DataFields::Text(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return TextAt(value, place);
}

Rgb DataFields::Color(const std::string& key) {
    DataPlace place;
    const DataJson& value = Require(key, &place);
    return ColorAt(value, place);
}

void DataFields::Done() const {
    for (const auto& [object, place] : layers) {
        for (const auto& [key, value] : object->items()) {
            if (!asked.count(key)) {
                place.Member(key).Fail("is not a setting here");
            }
        }
    }
}

DataPlace DataFields::PlaceOf(const std::string& key) const {
    for (const auto& [object, place] : layers) {
        if (object->contains(key)) {
            return place.Member(key);
        }
    }
    return Place().Member(key);
}

std::string DataFields::TextAt(const DataJson& value, const DataPlace& place) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        place.Fail("expected a text");
    }
    return value.get<std::string>();
}

Rgb DataFields::ColorAt(const DataJson& value, const DataPlace& place) {
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
        place.Fail("expected a colour \"#rrggbb\"");
    }
    return Hex(std::uint32_t(std::stoul(text.substr(1), nullptr, 16)));
}

} // namespace artgen
