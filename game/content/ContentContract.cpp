/*
 * Checks a filled catalogue list by list for what no single record can show: repeated and missing
 * identifiers. An empty string means no problem, and the first non-empty one is returned.
 */
#include "game/content/ContentContract.h"

#include "game/content/RecordParser.h"

#include <map>

namespace game {
namespace {

template <class T> std::string CheckList(const RecordList<T>& list, RecordKind kind, const char* noun) {
    using Id = decltype(T::ID);
    const std::string file = RecordFileName(kind);
    std::map<Id, std::size_t> firstAt;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string name(ToString(list[i]->ID));
        // emplace keeps the existing entry when the identifier is taken, so `it` still gives the
        // first index: with one ID at 2 and 5, the message names records[5] and points back to
        // records[2].
        const auto [it, added] = firstAt.emplace(list[i]->ID, i);
        if (!added) {
            return file + ": records[" + std::to_string(i) + "] (" + name + ").ID: duplicate identifier " +
                   name + " (first at records[" + std::to_string(it->second) + "])";
        }
    }
    // Duplicates are ruled out by now, so passing this loop means exactly one record per member.
    for (const EnumMember& member : Members<Id>()) {
        if (member.name != "TOTAL" && !firstAt.contains(static_cast<Id>(member.value))) {
            return file + ": no record for the " + noun + " " + std::string(member.name);
        }
    }
    return {};
}

} // namespace

std::string CheckContentContract(const ContentCatalogue& c) {
    // The braced list runs all six checks before the loop starts; its order decides whose problem
    // is reported.
    for (const std::string& problem :
         {CheckList(c.Characters, RecordKind::Characters, "character"),
          CheckList(c.Songs, RecordKind::Songs, "song"), CheckList(c.Weeks, RecordKind::Weeks, "week"),
          CheckList(c.Guns, RecordKind::Guns, "gun"), CheckList(c.Skins, RecordKind::Skins, "skin"),
          CheckList(c.Quests, RecordKind::Quests, "quest")}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

} // namespace game
