#include "game/progress/SaveDocumentWriter.h"

#include "engine/base/Log.h"
#include "game/progress/FloatText.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace game {
namespace {

// Written by hand rather than through a JSON library, because the member order, the float form and
// the date form are part of the document's contract. What is written, and in which order, is the
// records' SaveMembers lists; this file only knows how each type of value is spelt.

template <class T> constexpr bool IsEnumMap = false;
template <NamedEnum K, class V> constexpr bool IsEnumMap<EnumMap<K, V>> = true;

template <class T>
concept SaveRecord = requires(const T& r) {
    T::SaveMembers([](const char*, const auto&) {}, r);
};

template <class E> void Undefined(std::string_view field, E value) {
    engine::Log::Error(fmt::format("save: {} holds {}, which names no member; it is not written", field,
                                   static_cast<std::int32_t>(value)));
}

// Member names and dates are plain ASCII; escaping keeps the document valid whatever they hold.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendName(std::string& out, std::string_view name) {
    AppendQuoted(out, name);
    out += ':';
}

// The first enumeration value in `value` (itself, or a member of a record) that names no member.
template <class T> std::optional<std::int32_t> FirstUndefined(const T& value) {
    if constexpr (NamedEnum<T>) {
        if (!IsDefined(value)) {
            return static_cast<std::int32_t>(value);
        }
    } else if constexpr (SaveRecord<T>) {
        std::optional<std::int32_t> found;
        T::SaveMembers(
            [&](const char*, const auto& member) {
                if (!found) {
                    found = FirstUndefined(member);
                }
            },
            value);
        return found;
    }
    return std::nullopt;
}

// Appends the text of `value` to `text`; `field` names the member in log lines. A list leaves out
// the entries, and a map the keys, that name no member.
template <class T> void Write(std::string& text, std::string_view field, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        text += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, int>) {
        fmt::format_to(std::back_inserter(text), "{}", value);
    } else if constexpr (std::is_same_v<T, float>) {
        text += FormatFloat(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        text += '"';
        value.AppendIsoString(text); // ISO dates need no escaping
        text += '"';
    } else if constexpr (NamedEnum<T>) {
        fmt::format_to(std::back_inserter(text), "{}", static_cast<std::int32_t>(value));
    } else if constexpr (SaveRecord<T>) {
        text += '{';
        bool first = true;
        T::SaveMembers(
            [&](const char* name, const auto& member) {
                text += first ? "" : ",";
                AppendName(text, name);
                Write(text, name, member);
                first = false;
            },
            value);
        text += '}';
    } else if constexpr (IsEnumMap<T>) {
        // A map keyed by an enumeration: an object whose member names are the keys' member names.
        text += '{';
        bool first = true;
        for (const auto& [key, entry] : value) {
            if (!IsDefined(key)) {
                Undefined(field, key);
                continue;
            }
            text += first ? "" : ",";
            AppendName(text, ToString(key));
            Write(text, field, entry);
            first = false;
        }
        text += '}';
    } else {
        text += '[';
        bool first = true;
        for (const auto& entry : value) {
            const typename T::value_type& element = entry; // a bool, for a list of bools
            if (std::optional<std::int32_t> undefined = FirstUndefined(element)) {
                Undefined(field, *undefined);
                continue;
            }
            text += first ? "" : ",";
            Write(text, field, element);
            first = false;
        }
        text += ']';
    }
}

} // namespace

void WriteSaveDocument(const GameData& data, std::string& out) {
    static const GameData fresh;
    out.clear();
    GameData::SaveMembers(
        [&out](const char* name, const auto& value, const auto& fallback) {
            out += out.empty() ? "{" : ",";
            AppendName(out, name);
            // An enumeration value that names no member is written as a fresh record's.
            if (std::optional<std::int32_t> undefined = FirstUndefined(value)) {
                Undefined(name, *undefined);
                Write(out, name, fallback);
            } else {
                Write(out, name, value);
            }
        },
        data, fresh);
    out += '}';
}

std::string WriteSaveDocument(const GameData& data) {
    std::string out;
    WriteSaveDocument(data, out);
    return out;
}

} // namespace game
