#pragma once

#include "game/progress/GameData.h"
#include "game/progress/GameManager.h"

namespace game {

/// The live save record, or the defaults of a new record while none is loaded yet (the match
/// reads levels and the equipped gun from it and never changes it here).
inline const GameData& PlayerRecord() {
    static const GameData fresh;
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? *manager->Data : fresh;
}

} // namespace game
