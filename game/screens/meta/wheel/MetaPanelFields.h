#pragma once

#include "game/ui/PrefabEnum.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UIPanelFields.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

namespace game::meta {

using game::ReadPanelFields;

} // namespace game::meta
