#pragma once

#include <cstdint>
#include <string>

namespace engine {
class ScriptRunner;
}

namespace game {

/// What one monkey run did, for its closing summary line.
struct MonkeyTally {
    std::uint64_t seed = 0;
    long steps = 0;
    long clicks = 0;
    long matchesStarted = 0;
    long urlsOpened = 0;
    /// Every screen and popup seen current or open after a step, by member name, space-separated.
    std::string visited;
};

/// The one-line summary: "monkey seed 1: 812 steps, 402 clicks, 3 matches started, 0 addresses
/// opened; visited MainScreen PlayModeScreen ...".
std::string MonkeySummary(const MonkeyTally& tally);

/// Adds `monkey SECONDS SEED`: SECONDS game seconds (frames at 60 a second) of random play seeded
/// by SEED (a whole number): clicks on whatever buttons the UI would take, taps and drags
/// anywhere, keys, network flips, clock moves and now and then a match start, with the checks of
/// MonkeyInvariants after every step. Fails with the step, the seed, what broke and the last
/// actions; prints MonkeySummary on stdout when it ends. Headless runs only (it moves the clocks).
void RegisterMonkey(engine::ScriptRunner& runner);

} // namespace game
