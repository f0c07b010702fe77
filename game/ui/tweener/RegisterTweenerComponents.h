#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers UITweener and UITweenPlayer with the prefab registry (the process-wide one unless
/// given). Template fields: UITweener — AutoPlay, HideInFinish, Root (a canvas group by path),
/// originPos [x, y(, z)], Anims [{"Anim": "FADE", "Delay": 0.2, "Duration": 0.3, "ValueFrom": 0,
/// "ValueTo": 1}, …]; UITweenPlayer — AutoPlay, ListTween [paths of objects with a UITweener].
void RegisterTweenerComponents();
void RegisterTweenerComponents(engine::PrefabRegistry& registry);

} // namespace game
