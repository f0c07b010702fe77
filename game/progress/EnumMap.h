#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace game {

/// A small map keyed by an enumeration that keeps its entries in the order they were added, the
/// order the save document lists them in. Lookups are linear: these maps hold a few dozen entries.
/// A pointer or reference to a value stays valid until the map next gains or loses an entry.
template <class Key, class Value> class EnumMap {
public:
    using Entry = std::pair<Key, Value>;

    /// The value under `key`, or null.
    Value* Find(Key key) {
        auto it =
            std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    const Value* Find(Key key) const { return const_cast<EnumMap*>(this)->Find(key); }
    bool Contains(Key key) const { return Find(key) != nullptr; }

    /// The value under `key`, added at the end with `Value{}` when missing.
    Value& operator[](Key key) {
        if (Value* found = Find(key)) {
            return *found;
        }
        return entries.emplace_back(key, Value{}).second;
    }
    /// Adds `key` → `value` at the end; false (and no change) when `key` is present already.
    bool Add(Key key, Value value) {
        if (Contains(key)) {
            return false;
        }
        entries.emplace_back(key, std::move(value));
        return true;
    }
    /// Removes the entry of `key`; false when there was none. The others keep their order.
    bool Remove(Key key) {
        auto it =
            std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.first == key; });
        if (it == entries.end()) {
            return false;
        }
        entries.erase(it);
        return true;
    }
    void Clear() { entries.clear(); }

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

    /// Same entries in the same order.
    bool operator==(const EnumMap&) const = default;

private:
    std::vector<Entry> entries;
};

} // namespace game
