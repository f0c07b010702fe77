/*
 * Reads two tween components out of prefab templates. Registration ties each type name to a reader
 * function, which fills the public fields of the component from the template's fields. A missing
 * step or path list leaves that list as it was, while a malformed one is reported through Fail.
 * Object paths are merely stored as text here; the player turns them into handles when it wakes.
 */
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "game/core/EnumText.h"
#include "game/ui/tweener/UITweenPlayer.h"
#include "game/ui/tweener/UITweener.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <string>

namespace game {
namespace {

// One step of "Anims"; false (with the reason in `why`) when the entry is malformed.
bool ReadStep(const nlohmann::json& entry, UITweener::AnimUISetup& step, std::string& why) {
    if (!entry.is_object()) {
        why = "is not an object";
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        if (key == "Anim") {
            auto anim =
                value.is_string() ? FromString<UITweener::ANIM>(value.get<std::string>()) : std::nullopt;
            if (!anim) {
                why = "Anim " + value.dump() +
                      " is not one of NONE, MOVE_LEFT, MOVE_RIGHT, MOVE_UP, "
                      "MOVE_DOWN, SCALE, FADE";
                return false;
            }
            step.Anim = *anim;
            continue;
        }
        // Picks the address of the member to fill, so one number check and one conversion serve
        // four keys. Null marks a key that is no field of a step.
        float* number = key == "Delay"       ? &step.Delay
                        : key == "Duration"  ? &step.Duration
                        : key == "ValueFrom" ? &step.ValueFrom
                        : key == "ValueTo"   ? &step.ValueTo
                                             : nullptr;
        if (!number) {
            why = "unknown field \"" + key + "\"";
            return false;
        }
        if (!value.is_number()) {
            why = key + " is not a number";
            return false;
        }
        *number = value.get<float>();
    }
    // Zero passes, so a step that leaves both out is valid. ValueFrom and ValueTo may be negative.
    if (step.Delay < 0 || step.Duration < 0) {
        why = "Delay and Duration must not be negative";
        return false;
    }
    return true;
}

void ReadTweener(UITweener& c, const engine::PrefabFields& f) {
    f.Read("AutoPlay", c.AutoPlay);
    f.Read("HideInFinish", c.HideInFinish);
    f.ReadRef("Root", c.Root);
    // The flag keeps Bind from replacing the template's position with the one the element has on
    // waking.
    if (f.Read("originPos", c.originPos)) {
        c.hasOriginPos = true;
    }
    const nlohmann::json* list = f.Raw("Anims");
    if (!list) {
        return;
    }
    if (!list->is_array()) {
        f.Fail("Anims", "is not a list of steps");
        return;
    }
    c.Anims.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        UITweener::AnimUISetup step;
        std::string why;
        if (!ReadStep((*list)[i], step, why)) {
            // The index counts from 0, so a bad second step reads like "[1]: Delay is not a
            // number". Steps before it stay in the list.
            f.Fail("Anims", "[" + std::to_string(i) + "]: " + why);
            return;
        }
        c.Anims.push_back(step);
    }
}

void ReadPlayer(UITweenPlayer& c, const engine::PrefabFields& f) {
    f.Read("AutoPlay", c.AutoPlay);
    const nlohmann::json* list = f.Raw("ListTween");
    if (!list) {
        return;
    }
    // Turns false for a non-array or at the first entry that is not a string, which ends the loop
    // and leads to the single Fail below.
    bool ok = list->is_array();
    c.listTweenPaths.clear();
    for (std::size_t i = 0; ok && i < list->size(); ++i) {
        ok = (*list)[i].is_string();
        if (ok) {
            c.listTweenPaths.push_back((*list)[i].get<std::string>());
        }
    }
    if (!ok) {
        f.Fail("ListTween", "is not a list of object paths");
    }
}

} // namespace

void RegisterTweenerComponents() {
    RegisterTweenerComponents(engine::PrefabRegistry::Global());
}

void RegisterTweenerComponents(engine::PrefabRegistry& r) {
    r.Register<UITweener>("UITweener", ReadTweener);
    r.Register<UITweenPlayer>("UITweenPlayer", ReadPlayer);
}

} // namespace game
