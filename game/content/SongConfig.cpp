#include "game/content/SongConfig.h"

#include "game/content/ConfigManager.h"

namespace game {

const CharacterConfig* SongConfig::EnemyData() const {
    ConfigManager* catalogue = ConfigManager::Instance();
    return catalogue ? catalogue->GetCharacter(Enemy) : nullptr;
}

} // namespace game
