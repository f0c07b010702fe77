#pragma once

#include "game/core/Routes.h"

#include <functional>

namespace game {

/// Where the match pieces of the world (controller, notes) reach the match screen and the
/// countdown popup. The match screen fills every entry when it is set up, pointing each at
/// `PlayScreen::Instance` or `PopupStart::Show`; until then each entry does nothing. Tests fill
/// entries to observe the calls and reset the set with `MatchHooks::Current() = {}`.
struct MatchHooks : Routes<MatchHooks> {
    /// PlayScreen::SetMaxScore(count): the maximum of the hit counter at the start of a play.
    std::function<void(int count)> setMaxScore = [](int) {};
    /// PlayScreen::OnAddMove(lane, holdBeats): a hit, or a passing note that moves the player.
    std::function<void(int lane, float holdBeats)> onAddMove = [](int, float) {};
    /// PlayScreen::OnAddScore(points): 500 / 250 on contact, 30 per hold tick.
    std::function<void(int points)> onAddScore = [](int) {};
    /// PlayScreen::OnMiss(): a player note fell past the target.
    std::function<void()> onMiss = [] {};
    /// PlayScreen::OnEnemyHit(lane, holdBeats): an opponent note passed the target line.
    std::function<void(int lane, float holdBeats)> onEnemyHit = [](int, float) {};
    /// PlayScreen::OnWin(): the chart ended and the win is declared.
    std::function<void()> onWin = [] {};
    /// PlayScreen::RandomPlayer() / RandomEnemy(): a mash-up song's section change.
    std::function<void()> randomPlayer = [] {};
    std::function<void()> randomEnemy = [] {};
    /// PlayScreen::ChangeEnemy(): the next song of a week has another opponent.
    std::function<void()> changeEnemy = [] {};
    /// PopupStart::Show(step, seconds): countdown image 0 = three … 3 = GO for `seconds`.
    std::function<void(int step, float seconds)> showCountdown = [](int, float) {};
};

} // namespace game
