#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// The strict reader of the content tools' data files (artgen's roster and humanoid, songgen's
/// styles): a missing, misspelt or ill-typed field stops the tool with a message that names the
/// file and the field's path in it.
namespace datafields {

/// Parsed text of one data file.
using DataJson = nlohmann::json;

/// Data that cannot be used; the message names the file and the field ("FILE: a.b[2].c: problem").
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The whole of `file`; throws DataError when it cannot be read or is not JSON.
DataJson ReadDataFile(const std::string& file);

/// Where a value stands: its file and its path in it ("characters[3].skins[0]"; empty: the top).
struct DataPlace {
    std::string file;
    std::string path;

    /// The place of member `key` ("characters[3].skins[0].top").
    DataPlace Member(const std::string& key) const;
    /// The place of item `index` of a list here.
    DataPlace Item(std::size_t index) const;
    /// "FILE: path" for messages.
    std::string Text() const;
    /// Throws DataError "FILE: path: what".
    [[noreturn]] void Fail(const std::string& what) const;
};

/// One object of a data file read strictly, over layers of fallbacks: a field is taken from the
/// first layer that has it (the object itself, then the base it names, then the defaults), so a
/// shared value is written once. Every key of every layer must be asked for before Done, so a
/// misspelt field is an error rather than a silent default.
class DataFields {
public:
    /// `layers` most specific first; each must be an object.
    explicit DataFields(std::vector<std::pair<const DataJson*, DataPlace>> layers);

    /// The objects at `key` of every layer that has it, as layers of their own (nested settings
    /// such as "body" merge field by field).
    DataFields Group(const std::string& key);
    /// This object over one more layer of fallbacks, under the present ones.
    void AddFallback(const DataJson& object, const DataPlace& place);

    /// The value at `key` in the first layer that has it, or null; `place` gets where it stands.
    const DataJson* Find(const std::string& key, DataPlace* place = nullptr);
    /// As Find, but missing everywhere is an error.
    const DataJson& Require(const std::string& key, DataPlace* place = nullptr);
    double Number(const std::string& key);
    bool Bool(const std::string& key);
    /// The number or true/false at `key` when a layer has it, none when none does.
    std::optional<double> OptionalNumber(const std::string& key);
    std::optional<bool> OptionalBool(const std::string& key);
    /// A non-empty text.
    std::string Text(const std::string& key);
    /// A text that may be empty.
    std::string AnyText(const std::string& key);
    /// A text that must be one of `names`.
    template <class E> E Choice(const std::string& key, const std::vector<std::pair<const char*, E>>& names) {
        DataPlace place;
        const DataJson& value = Require(key, &place);
        return ChoiceAt(value, place, names);
    }
    /// Fails on a key of any layer that was never asked for.
    void Done() const;

    /// Where `key` is written (the first layer that has it), or where it belongs when absent.
    DataPlace PlaceOf(const std::string& key) const;
    /// The place of the object itself (its most specific layer).
    const DataPlace& Place() const { return layers.front().second; }

    /// A finite number `value` at `place`.
    static double NumberAt(const DataJson& value, const DataPlace& place);
    /// A true or false `value` at `place`.
    static bool BoolAt(const DataJson& value, const DataPlace& place);
    /// A text `value` at `place`: a non-empty one unless `mayBeEmpty`.
    static std::string TextAt(const DataJson& value, const DataPlace& place, bool mayBeEmpty = false);

    /// A text `value` at `place` that must be one of `names`.
    template <class E>
    static E ChoiceAt(const DataJson& value, const DataPlace& place,
                      const std::vector<std::pair<const char*, E>>& names) {
        const std::string text = TextAt(value, place);
        for (const auto& [name, choice] : names) {
            if (text == name) {
                return choice;
            }
        }
        place.Fail("\"" + text + "\" is not one of " + Names(names));
    }

private:
    template <class E> static std::string Names(const std::vector<std::pair<const char*, E>>& names) {
        std::string out;
        for (const auto& entry : names) {
            out += (out.empty() ? "" : ", ") + std::string(entry.first);
        }
        return out;
    }

    std::vector<std::pair<const DataJson*, DataPlace>> layers;
    std::set<std::string> asked;
};

} // namespace datafields
