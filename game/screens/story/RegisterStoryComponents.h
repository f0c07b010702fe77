#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the story mode screen (StoryModeScreen) with the prefab registry (the process-wide
/// one unless given) and points the match panels' story route at StoryModeScreen::Show, so a
/// story match returns to the week selection. Call once at start, before the templates load.
void RegisterStoryComponents();
void RegisterStoryComponents(engine::PrefabRegistry& registry);

} // namespace game
