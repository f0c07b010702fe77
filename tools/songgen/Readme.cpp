/*
 * Assembles the README as one long string, appended to from top to bottom. It first adds up the
 * prices and rewards of the roster and averages the song lengths, then weaves those figures into
 * the prose about earning and spending gold, and ends with a table of guns and one of songs. Some
 * figures come from the roster, while others are typed into the sentences and must be kept equal
 * to the formulas in Roster.cpp by hand.
 */
#include "tools/songgen/Readme.h"

#include "tools/songgen/Format.h"

#include <cmath>

namespace songgen {
namespace {

std::string I(long long v) {
    return std::to_string(v);
}

// Rounds up, since part of a win does not exist: a price of 300 at 180 gold a win gives (300 +
// 179) / 180 = 2. A reward of zero or less gives 0 instead of a division by zero.
int WinsFor(int price, int perWin) {
    return perWin > 0 ? (price + perWin - 1) / perWin : 0;
}

} // namespace

// Needs at least two songs, because the first two are used by name, and one entry of `stats` per
// song in the same order.
std::string ReadmeText(const Roster& r, const std::vector<SongStats>& stats) {
    const SongEntry& tutorial = r.songs[0];
    const SongEntry& second = r.songs[1];
    long long songsTotal = 0, gunsTotal = 0, skinsTotal = 0, questsDaily = 0, week0 = 0;
    for (const SongEntry& s : r.songs) {
        songsTotal += s.price;
        week0 += s.week == 0 ? s.price : 0;
    }
    for (const GunEntry& g : r.guns) {
        gunsTotal += g.price;
    }
    for (const SkinEntry& s : r.skins) {
        skinsTotal += s.price;
    }
    for (const QuestEntry& q : r.quests) {
        questsDaily += q.goldReward;
    }
    // The mean of the gold prizes, 450 + 300 + 200 + 125 + 60 = 1135. The chances add up to 0.99;
    // the missing 1 % is the life mentioned in the wheel's text, which counts as no gold here.
    const double wheelMean = 0.09 * 5000 + 0.15 * 2000 + 0.20 * 1000 + 0.25 * 500 + 0.30 * 200;
    double minutes = 0;
    for (const SongStats& s : stats) {
        minutes += s.seconds / 60;
    }
    const double matchMinutes = minutes / stats.size() + 0.4; // countdown, win screen, menus
    // Truncated to whole matches: songs averaging 1.4 minutes take 1.8 with the extra time, and 20
    // / 1.8 gives 11.
    const int matchesPerSession = static_cast<int>(20 / matchMinutes);

    std::string t;
    t += "# Generated content\n\n";
    t += "Everything in `catalogue/`, `charts/`, `music/` and this file is written by `tools/songgen` "
         "(`lanefire-songgen --seed N --out DIR`, default seed and `assets/`); a test regenerates it and "
         "fails on any difference, so change the generator, not the files. The art in `skeletons/` and "
         "`backgrounds/` comes from `tools/artgen`.\n\n";
    t += "## Music and charts\n\n";
    // These paragraphs are plain literals, so a change to the composing or charting rules has to
    // be repeated here.
    t +=
        "Each song is a synth score in one of eight styles (chiptune, synth-pop, funk, drum and bass, rock, "
        "lo-fi, ska, disco) with its own tempo and key. Its form is a two-bar intro (drums and chords only, "
        "the lead-in before the first note), four-bar blocks and a two-bar outro: a verse (A) where the "
        "opponent sings a call on the counter-line and the player answers with the same rhythm and a "
        "cadence, a chorus (B) where the player sings a one-bar motif (stated, sequenced, restated, closed "
        "on a long note) and the opponent echoes its end, and a bridge (C) with the roles swapped. One chart "
        "section is one bar; `mustHitSection` is true in the bars the player sings. Opponent notes are the "
        "counter-line's onsets (codes 4-7 when they sit in the other side's bar). From the second bar on, "
        "player notes follow the whole music: on each sixteenth the most prominent part that starts a sound "
        "there (lead, then counter-line, bass, chords), its lanes following that part's contour, or running "
        "on where the part changes. The outro's last flourish is sung by the player's character by itself "
        "(code -1..-3) and every bridge opens with a -4. The target never has to cross more than two lanes "
        "in a tenth of a second, counted from the end of the previous note or hold.\n\n";
    t += "- EASY: beats about a second apart (the whole number of beats nearest to one second, at least "
         "0.6 s), no holds, neighbouring lanes.\n";
    t += "- NORMAL: beats and off-beat eighths, never closer than 0.36 s, sung half notes held, jumps of up "
         "to two lanes.\n";
    t += "- HARD: down to sixteenths, never closer than 0.2 s (0.17 s below 100 bpm), sung dotted quarters "
         "held, leaps across the field, a faster scroll.\n";
    t += "- The tutorial stays gentle: its player notes are the lead's, in the player's own bars only, "
         "each difficulty a subset of the one above.\n\n";
    t +=
        "A note's `timeStart` is `clip - 7.5 / (5 * speed) + 2 / (speed + 0.15)` (noteDelay and startTime "
        "are 0), so it reaches the target line exactly when the clip is at `clip`, a sixteenth of the score; "
        "`sectionNotes` holds `[clip ms, pos, hold ms]`.\n\n";

    t += "## Gold: what a player earns\n\n";
    t += "A new player has 0 gold and 3 lives, and only `" + tutorial.member + "` unlocked.\n\n";
    // The rewards by week are typed as text and mirror the formulas in AddSongs; only the
    // tutorial's three values are read from the roster. Change both places together.
    t += "- **Wins.** A song pays its difficulty's `Reward` plus the gun's `GoldAdd`; the win screen's "
         "triple button is always granted, so a win is worth three times that. Rewards grow with the week "
         "w: EASY 40 + 10w, NORMAL 80 + 20w, HARD 130 + 30w (tutorial " +
         I(tutorial.reward[0]) + "/" + I(tutorial.reward[1]) + "/" + I(tutorial.reward[2]) +
         "). A story week pays the sum of its songs. "
         "A song takes about " +
         Num(matchMinutes, 1) + " minutes with menus, so a 20-minute session is about " +
         I(matchesPerSession) + " wins.\n";
    t += "- **Daily quests** pay " + I(questsDaily) + " gold a day in all:";
    for (const QuestEntry& q : r.quests) {
        t += " " + q.member + " " + I(q.goldReward) + " (" + I(q.require) + ");";
    }
    // The loop leaves a semicolon after the last quest; it becomes the full stop of the sentence.
    t.back() = '.';
    t += "\n- **Daily reward.** The first week pays 1000, a life, 2000, 3000, 4000, 5000, 10000 and a life "
         "(25000 gold); every later week 1000 to 7000 (28000 gold).\n";
    t +=
        "- **Lucky wheel.** A free spin every two hours is worth " + I(static_cast<int>(wheelMean)) +
        " gold on average (200 at least, a life at 1 %). The reward spin is not limited: it is the game's "
        "open tap for a player who wants to skip the grind, so prices are set against the other sources.\n\n";

    t += "## What it buys\n\n";
    // The 7.8 % restates the factor 1.078 in AddSongs, while the prices around it are read from
    // the roster. Rounding to 50 gold means that single steps can differ from that rate.
    t += "- **Songs** (free play; a story week opens when all its songs are bought): prices rise by 7.8 % a "
         "song in story order, from " +
         I(second.price) + " to " + I(r.songs.back().price) +
         "; all of them "
         "cost " +
         I(songsTotal) + ". Week 0 costs " + I(week0) +
         ". Any locked song can also be tried at "
         "NORMAL for its reward, so buying is about owning the week and the difficulty, not about access.\n";
    // With the roster's values the second song costs 300 and the tutorial pays 60 at NORMAL, so
    // this prints 2 tripled wins or 5 plain ones. The last song costs 11050 and its week pays 420,
    // tripled 1260, which gives 9.
    t += "- The second song (" + I(second.price) + ") takes " +
         I(WinsFor(second.price, 3 * tutorial.reward[1])) + " tripled NORMAL wins of the tutorial (" +
         I(WinsFor(second.price, tutorial.reward[1])) +
         " without tripling), or the first daily reward alone. The last song costs about " +
         I(WinsFor(r.songs.back().price, 3 * r.songs.back().reward[1])) +
         " tripled NORMAL wins of its own week.\n";
    // The same price rule that LifeValue in Roster.cpp applies to a gun's hearts.
    t += "- **Lives** cost 3000 x lives - 7000 (2000 for the 4th, 5000 for the 5th, 8000 for the 6th).\n";
    // The 35 wins follow from the price rule: a gun without hearts costs about 96 x GoldAdd + 800
    // and brings 3 x GoldAdd per tripled win, so 32 wins plus a rest that shrinks as GoldAdd
    // grows. At GoldAdd 130 that is 13300 / 390, about 34.
    t += "- **Guns** (" + I(gunsTotal) +
         " for all): a gun's price is 1.6 x (0.35 x the lives-popup price "
         "of its extra hearts + 60 x GoldAdd + 500), so hearts and gold trade off: heart guns are dear and "
         "pay "
         "little gold, gold guns pay back their price in about 35 tripled wins and give no hearts. "
         "`PriceAds` (2 to 10 presses) is the other way to unlock.\n";
    t += "- **Skins** (" + I(skinsTotal) +
         " for all): the two Classic skins are owned from the start and "
         "listed so the player can change back; the others cost 2500 to 20000.\n\n";
    // One session a day at the week 8 NORMAL reward of 240, tripled to 720. The daily reward
    // enters as the later weeks' average of 4000, not the richer first week. With 11 matches the
    // sum is 7920 + 3200 + 4000 + 1135 = 16255.
    const int daily = matchesPerSession * 3 * (80 + 20 * 8) + static_cast<int>(questsDaily) + 28000 / 7 +
                      static_cast<int>(wheelMean);
    // Both day counts are integer divisions and drop the fraction. The divisor cannot be zero, as
    // the daily reward and the wheel are fixed positive amounts.
    t += "A player at week 8 who wins " + I(matchesPerSession) +
         " NORMAL songs a day (tripled), claims the "
         "quests and the daily reward and takes one free spin earns about " +
         I(daily) + " gold a day: the whole song list is about " + I(songsTotal / daily) +
         " days of such play, all guns "
         "and skins about " +
         I((gunsTotal + skinsTotal) / daily) + " more.\n\n";

    t += "## Guns\n\n| Gun | Price | PriceAds | LiveAdd | GoldAdd |\n|---|---|---|---|---|\n";
    for (const GunEntry& g : r.guns) {
        t += "| " + g.name + " | " + I(g.price) + " | " + I(g.priceAds) + " | " + I(g.liveAdd) + " | " +
             I(g.goldAdd) + " |\n";
    }
    t += "\n## Songs\n\nNotes are the player's notes per second at EASY / NORMAL / HARD.\n\n";
    // The header, the separator line and the rows below must keep the same twelve columns, or the
    // table no longer lines up.
    t += "| # | Song | Week | Opponent | Style | bpm | Key | Length | Price | Rewards | Notes/s | Speed |\n";
    t += "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < r.songs.size(); ++i) {
        const SongEntry& s = r.songs[i];
        const SongStats& st = stats[i];
        // The statistics hold notes per minute, so they are divided by 60 here: 90 a minute is
        // shown as 1.5, because Num drops trailing zeros.
        t += "| " + I(s.id) + " | " + s.name + " | " + I(s.week) + " | " + s.enemy + " | " + st.style +
             " | " + I(st.tempo) + " | " + st.key + " | " + Num(st.seconds, 0) + " s | " + I(s.price) +
             " | " + I(s.reward[0]) + "/" + I(s.reward[1]) + "/" + I(s.reward[2]) + " | " +
             Num(st.perMinute[0] / 60, 2) + "/" + Num(st.perMinute[1] / 60, 2) + "/" +
             Num(st.perMinute[2] / 60, 2) + " | " + Num(st.speed[0], 2) + "/" + Num(st.speed[1], 2) + "/" +
             Num(st.speed[2], 2) + " |\n";
    }
    return t;
}

} // namespace songgen
