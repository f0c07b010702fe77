/*
 * Runs the check of a match-start command's words over a table of accepted and refused
 * combinations. An accepted row expects an empty answer; a refused one expects a message
 * containing the given piece, so the rest of the wording may change freely.
 */
#include "game/startup/GameAutomation.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(StartArgumentsTest, AcceptsMembersAndNumbersAndRefusesTheRest) {
    struct Case {
        const char* mode;
        const char* id;
        const char* diff;
        // Counts the mode word too: "endless" alone is 1, and "free" with a song but no difficulty
        // is 2.
        std::size_t count;
        const char* problem; // a piece of the message, or "" when the words are fine
    };
    // Songs and weeks may be given by name or number, with both edges covered: 49 passes and 50
    // does not. Difficulties must match in letter case.
    const Case cases[] = {
        {"free", "Tutorial", "HARD", 3, ""},
        {"free", "0", "EASY", 3, ""},
        {"free", "49", "NORMAL", 3, ""},
        {"free", "50", "NORMAL", 3, "no Vexa_Song"},    // one past the last song
        {"free", "TOTAL", "NORMAL", 3, "no Vexa_Song"}, // the count marker is no song
        {"free", "-1", "EASY", 3, "no Vexa_Song"},
        {"free", "Tutorial", "hard", 3, "not EASY, NORMAL or HARD"},
        {"free", "Tutorial", "", 2, "needs SONG and DIFF"},
        {"story", "Week1", "EASY", 3, ""},
        {"story", "17", "HARD", 3, ""},
        {"story", "Week18", "EASY", 3, "no Vexa_Week"},
        {"endless", "", "", 1, ""},
        {"endless", "Tutorial", "", 2, "no more words"},
        {"mine", "0123abcd", "HARD", 3, ""},
        {"mine", "0123abcd", "", 2, "needs ID and DIFF"},
        {"mine", "0123abcd", "Hard", 3, "not EASY, NORMAL or HARD"},
        {"arcade", "", "", 1, "free, story, mine or endless"},
    };
    for (const Case& c : cases) {
        const std::string why = CheckStartArguments(c.mode, c.id, c.diff, c.count);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(why, "") << c.mode << " " << c.id << " " << c.diff;
        } else {
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.mode << " " << c.id << ": " << why;
        }
    }
}

} // namespace
} // namespace game
