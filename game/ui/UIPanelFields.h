#pragma once

#include "engine/ui/prefab/PrefabFields.h"

namespace game {

class UIPanel;

/// Reads the settings every panel template may give (transitions, Root, RootGraphic) into `c`;
/// panel types register it, or call it first from their own reader.
void ReadPanelFields(UIPanel& c, const engine::PrefabFields& f);

} // namespace game
