#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class UIToggleGroup;

/// One choice of a toggle group: shows its objects while on and fires its event when turned on.
class UIToggle : public engine::Cloneable<UIToggle> {
public:
    /// The group (default: the nearest one above this object).
    engine::Handle<UIToggleGroup> group;
    /// Shown while on.
    std::vector<engine::Handle<engine::GameObject>> toggleObj;
    /// Names (paths below this object) of the objects to bind into toggleObj when it wakes.
    std::vector<std::string> toggleObjPaths;
    std::function<void()> OnToggleEvent;

    /// group.Select(this).
    void Select();
    /// Shows or hides the objects; when on, fires OnToggleEvent.
    void Toggle(bool on);

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};

/// Toggles of which one is selected at a time.
class UIToggleGroup : public engine::Cloneable<UIToggleGroup> {
public:
    /// The toggles in order (default: every UIToggle below this object, depth first).
    std::vector<engine::Handle<UIToggle>> listToggle;

    /// Turns every toggle off except `toggle`, which is turned on, in list order.
    void Select(UIToggle* toggle);

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};

} // namespace game
