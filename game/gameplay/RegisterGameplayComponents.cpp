/*
 * Ties the component names used in prefabs to their C++ types and, where a type has settings, to a
 * reader that copies the prefab's fields into it. The call without arguments passes the global
 * registry to the overload that does all the work. Types with plain fields use the engine's shared
 * reader; the rest have a small lambda for indexed names, assets, enums or references.
 */
#include "game/gameplay/RegisterGameplayComponents.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Layers.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/prefab/PrefabRegistry.h"
#include "game/core/AutoDestroy.h"
#include "game/core/FixTrailEffect.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/AudioSpectrum.h"
#include "game/gameplay/AudioSyncColor.h"
#include "game/gameplay/AudioSyncScale.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/ComboCounter.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/HowToPlayTip.h"
#include "game/gameplay/LanePalette.h"
#include "game/gameplay/ObjectMove.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/ObjectTarget.h"
#include "game/gameplay/TextTut.h"
#include "game/gameplay/WorldLabel.h"
#include "game/ui/PrefabEnum.h"

#include <string>

namespace game {
namespace {

using engine::PrefabFields;

// Takes the base type, so the scale and colour syncers below share one list of beat fields and add
// only their own.
void ReadSyncer(AudioSyncer& c, const PrefabFields& f) {
    f.Read("bias", c.bias);
    f.Read("timeStep", c.timeStep);
    f.Read("timeToBeat", c.timeToBeat);
    f.Read("restSmoothTime", c.restSmoothTime);
}

} // namespace

void RegisterGameplayComponents() {
    RegisterGameplayComponents(engine::PrefabRegistry::Global());
}

void RegisterGameplayComponents(engine::PrefabRegistry& r) {
    // The name comes from the constant in ObjectTarget, so the layer defined here and code using
    // that constant cannot drift apart.
    engine::Layers::Define(ObjectTarget::LayerName);

    // Skeletons, particles and trails of the stage are ordered against its shapes by a group.
    if (!r.Has("SortingGroup")) {
        // Runs only while the name is free, so a SortingGroup reader registered earlier stays in
        // place.
        r.Register<engine::SortingGroup>("SortingGroup", [](engine::SortingGroup& c, const PrefabFields& f) {
            f.Read("sortingLayer", c.sortingLayer);
            f.Read("sortingOrder", c.sortingOrder);
        });
    }

    r.Register<GameplayController>("GameplayController", engine::ReadPrefabFields<GameplayController>);
    r.Register<ObjectMove>("ObjectMove", [](ObjectMove& c, const PrefabFields& f) {
        engine::ReadPrefabFields(c, f);
        for (std::size_t i = 0; i < c.spr.size(); ++i) {
            // The lane index is part of each key: lane 1 reads "spr1Color", "spr1GradientTo",
            // "spr1Outline" and "spr1Rotation". The loop follows the size spr already has, so a
            // prefab cannot add lanes.
            const std::string lane = "spr" + std::to_string(i);
            f.Read(lane + "Color", c.spr[i].color);
            f.Read(lane + "GradientTo", c.spr[i].gradientTo);
            f.Read(lane + "Outline", c.spr[i].outline);
            f.Read(lane + "Rotation", c.spr[i].rotation);
        }
    });
    r.Register<ObjectTarget>("ObjectTarget");
    r.Register<ObjectPerfect>("ObjectPerfect", engine::ReadPrefabFields<ObjectPerfect>);
    r.Register<GunController>("GunController", engine::ReadPrefabFields<GunController>);
    r.Register<ComboCounter>("ComboCounter", engine::ReadPrefabFields<ComboCounter>);
    r.Register<LanePalette>("LanePalette");
    r.Register<HowToPlayTip>("HowToPlayTip", engine::ReadPrefabFields<HowToPlayTip>);
    r.Register<TextTut>("TextTut", engine::ReadPrefabFields<TextTut>);
    r.Register<WorldLabel>("WorldLabel", engine::ReadPrefabFields<WorldLabel>);
    r.Register<AudioAssistant>("AudioAssistant", [](AudioAssistant& c, const PrefabFields& f) {
        // The prefab key is "menuMusic" although the member is menuMusicScore; renaming either
        // side must keep this pair matched.
        f.ReadAsset("menuMusic", c.menuMusicScore);
    });
    r.Register<AudioSpectrum>("AudioSpectrum");
    r.Register<AudioSyncScale>("AudioSyncScale", [](AudioSyncScale& c, const PrefabFields& f) {
        ReadSyncer(c, f);
        f.Read("beatScale", c.beatScale);
        f.Read("restScale", c.restScale);
    });
    r.Register<AudioSyncColor>("AudioSyncColor", [](AudioSyncColor& c, const PrefabFields& f) {
        ReadSyncer(c, f);
        f.Read("restColor", c.restColor);
        // Colours are appended only when their key is read, so gaps close up: with just beatColor0
        // and beatColor2 given, two colours are added, one right after the other.
        for (int i = 0; i < 4; ++i) {
            engine::Color color;
            if (f.Read("beatColor" + std::to_string(i), color)) {
                c.beatColors.push_back(color);
            }
        }
    });
    r.Register<Character>("Character", engine::ReadPrefabFields<Character>);
    r.Register<AutoDestroy>("AutoDestroy", [](AutoDestroy& c, const PrefabFields& f) {
        f.Read("timeOut", c.timeOut);
        ReadEnum(f, "typeDestroy", c.typeDestroy);
    });
    r.Register<FixTrailEffect>("FixTrailEffect", [](FixTrailEffect& c, const PrefabFields& f) {
        engine::Handle<engine::TrailRenderer> trail;
        // The prefab names one trail while the component holds a list. The second test keeps an
        // empty handle out of that list.
        if (f.ReadRef("trail", trail) && trail) {
            c.trails.push_back(trail);
        }
    });
}

} // namespace game
