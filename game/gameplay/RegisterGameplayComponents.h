#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Defines the physics layer "ObjectTarget" and registers the match's world and audio component
/// types (GameplayController, ObjectMove, ObjectTarget, ObjectPerfect, GunController, TextTut,
/// WorldLabel, AudioAssistant, AudioSpectrum, AudioSyncScale, AudioSyncColor, Character, and the
/// pooled helpers AutoDestroy and FixTrailEffect) with the prefab registry (the process-wide one
/// unless given), under their class names. Call once at start, before loading prefabs.
void RegisterGameplayComponents();
void RegisterGameplayComponents(engine::PrefabRegistry& registry);

} // namespace game
