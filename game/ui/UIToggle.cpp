/*
 * Implements a set of choices of which one is on. Select on a toggle goes to its group, which
 * calls Toggle on each listed member, and that switches the member's objects on or off.
 */
#include "game/ui/UIToggle.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"

namespace game {

void UIToggle::Awake() {
    if (!group) {
        group = GetGameObject().GetComponentInParent<UIToggleGroup>();
    }
    for (const std::string& path : toggleObjPaths) {
        if (engine::Transform* t = GetTransform().Find(path)) {
            toggleObj.emplace_back(&t->GetGameObject());
        } else {
            engine::Log::Warning("[UIToggle] " + GetGameObject().Path() + ": no object \"" + path + "\"");
        }
    }
    // The paths are needed only once; from here on the handles in toggleObj are used.
    toggleObjPaths.clear();
}

void UIToggle::OnCloned(const engine::CloneMap& map) {
    group = map.Remap(group);
    for (auto& o : toggleObj) {
        o = map.Remap(o);
    }
}

void UIToggle::Select() {
    if (UIToggleGroup* g = group.Get()) {
        g->Select(this);
    }
}

void UIToggle::Toggle(bool on) {
    for (const auto& o : toggleObj) {
        if (engine::GameObject* go = o.Get()) {
            go->SetActive(on);
        }
    }
    // The event runs on switching on only, after the objects are active.
    if (on && OnToggleEvent) {
        OnToggleEvent();
    }
}

void UIToggleGroup::Awake() {
    // A list that is already filled is kept as it is.
    if (listToggle.empty()) {
        std::vector<UIToggle*> found;
        GetGameObject().GetComponentsInChildren(found, true);
        for (UIToggle* t : found) {
            listToggle.emplace_back(t);
        }
    }
}

void UIToggleGroup::OnCloned(const engine::CloneMap& map) {
    for (auto& t : listToggle) {
        t = map.Remap(t);
    }
}

void UIToggleGroup::Select(UIToggle* toggle) {
    for (const auto& t : listToggle) {
        if (UIToggle* each = t.Get()) {
            // Members switch in list order, so the chosen one's event may run before later members
            // are off.
            each->Toggle(each == toggle);
        }
    }
}

} // namespace game
