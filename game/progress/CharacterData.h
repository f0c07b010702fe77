#pragma once

namespace game {

/// Dating progress of one character.
struct CharacterData {
    /// Songs won against or with the character on NORMAL; the first outfit unlocks at 5 (default 0).
    int Progress1 = 0;
    /// Songs won on HARD; the second outfit unlocks at 5 (default 0).
    int Progress2 = 0;
    /// The worn look: 0 basic, 1 first outfit, 2 second outfit (default 0).
    int CurrentSelect = 0;

    /// Outfit progress needed to unlock an outfit.
    static constexpr int ProgressToUnlock = 5;

    /// True when both outfits are unlocked (both progresses at 5 or more).
    bool IsFullyUnlocked() const { return Progress1 >= ProgressToUnlock && Progress2 >= ProgressToUnlock; }

    /// The members as the save document names them, in its order (see GameData::SaveMembers).
    template <class Visit, class... Records> static void SaveMembers(Visit&& visit, Records&... r) {
        visit("Progress1", r.Progress1...);
        visit("Progress2", r.Progress2...);
        visit("CurrentSelect", r.CurrentSelect...);
    }

    bool operator==(const CharacterData&) const = default;
};

} // namespace game
