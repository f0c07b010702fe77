#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Makes the calibration popup known to the prefab loader (the global registry, or `registry`).
void RegisterCalibrationComponents();
void RegisterCalibrationComponents(engine::PrefabRegistry& registry);

} // namespace game
