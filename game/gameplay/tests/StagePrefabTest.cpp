/*
 * Loads the prefabs shipped in the source tree's assets folder and compares the stage with the
 * figures that charts and lanes are built from, those of NoteGeometry. The stage tests share one
 * path: load the prefab, instantiate it into the fixture's world, take the GameplayController from
 * its root and follow that controller's references. ASSERT guards each step whose result is
 * dereferenced later, while EXPECT lets one run report several wrong parts.
 */
#include "game/gameplay/tests/MatchFixture.h"

#include "engine/object/FieldList.h"
#include "engine/physics2d/Layers.h"
#include "engine/ui/prefab/Prefab.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/TextTut.h"

#include <string>
#include <type_traits>

namespace game::testing {
namespace {

std::string AssetsDir() {
    return std::string(LANEFIRE_SOURCE_DIR) + "/assets";
}

// Adds nothing to MatchFixture but a suite name; each test here loads and instantiates the stage
// itself.
class StagePrefabTest : public MatchFixture {};

// The shipped world prefabs load, and what the charts are timed with holds for the note template.
TEST_F(StagePrefabTest, ShippedPrefabsLoadAndWireTheStage) {
    for (const char* path :
         {"prefabs/Stage.json", "prefabs/ObjectPerfect.json", "prefabs/AudioAssistant.json"}) {
        const engine::PrefabLoadResult loaded = engine::LoadPrefab(path, AssetsDir());
        EXPECT_TRUE(loaded) << loaded.error;
    }
    // The loop above keeps none of its results, so the stage is loaded again to be instantiated.
    const engine::PrefabLoadResult stage = engine::LoadPrefab("prefabs/Stage.json", AssetsDir());
    ASSERT_TRUE(stage) << stage.error;
    engine::GameObject& root = engine::Instantiate(*stage.prefab, *world);
    auto* c = root.GetComponent<GameplayController>();
    ASSERT_NE(c, nullptr);
    // These must be ASSERTs together: the lines below dereference noteTemplate, objTarget and gun.
    ASSERT_TRUE(c->noteTemplate && c->objTarget && c->skeEffectScore && c->objTut && c->gun &&
                c->stageBackground);
    for (std::size_t lane = 0; lane < NoteGeometry::LaneCount; ++lane) {
        EXPECT_TRUE(c->objEffectScore[lane]) << lane;
        EXPECT_TRUE(c->noteTemplate->effectArrow[lane]) << "the note template takes the stage's hit effects";
    }
    // The magnitude is compared here and the sign on the next line, so a prefab with the right
    // speed but the wrong direction fails only the second check.
    EXPECT_FLOAT_EQ(std::abs(c->noteTemplate->speedMoveDefault), NoteGeometry::SpeedMoveDefault);
    EXPECT_LT(c->noteTemplate->speedMoveDefault, 0) << "notes fall along their own vertical axis";
    EXPECT_EQ(c->objTarget->layer, engine::Layers::NameToLayer(ObjectTarget::LayerName));
    EXPECT_TRUE(c->gun->anim && c->gun->Crosshair && c->gun->muzzleFlash);
}

// The stage is authored by hand: it must have a lane, a hold effect and a hit effect for every
// lane of the lane table, each lane where the table puts it, and no more.
TEST_F(StagePrefabTest, StageLanesStandWhereTheLaneTableSays) {
    const engine::PrefabLoadResult stage = engine::LoadPrefab("prefabs/Stage.json", AssetsDir());
    ASSERT_TRUE(stage) << stage.error;
    engine::GameObject& root = engine::Instantiate(*stage.prefab, *world);
    auto* c = root.GetComponent<GameplayController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lanes.count, NoteGeometry::LaneCount);
    // Running to Capacity rather than LaneCount is what proves "no more": every slot past the
    // table must be empty. With four lanes, Lane3 has to be found, and Lane4, if Capacity reaches
    // that far, must not be.
    for (std::size_t lane = 0; lane < LaneTable::Capacity; ++lane) {
        const std::string name = "Lanes/Lane" + std::to_string(lane);
        const engine::Transform* t = root.GetTransform().Find(name);
        const bool inTable = lane < NoteGeometry::LaneCount;
        // Comparing with inTable checks presence and absence alike. It is an ASSERT because t is
        // dereferenced below for lanes in the table.
        ASSERT_EQ(t != nullptr, inTable) << name;
        EXPECT_EQ(static_cast<bool>(c->objEffectScore[lane]), inTable) << "objEffectScore" << lane;
        EXPECT_EQ(static_cast<bool>(c->effectArrow[lane]), inTable) << "effectArrow" << lane;
        EXPECT_EQ(root.GetTransform().Find("Templates/Hit" + std::to_string(lane)) != nullptr, inTable)
            << lane;
        if (inTable) {
            EXPECT_FLOAT_EQ(t->Position().x, NoteGeometry::Lanes.x[lane]) << name;
        }
    }
}

// The prefab cache hands out copies of the stage: a copy's controller points every reference of
// its field list at the copy's own parts, none at the stage it was copied from.
TEST_F(StagePrefabTest, ACopiedStageControlsItsOwnParts) {
    const engine::PrefabLoadResult stage = engine::LoadPrefab("prefabs/Stage.json", AssetsDir());
    ASSERT_TRUE(stage) << stage.error;
    engine::GameObject& original = engine::Instantiate(*stage.prefab, *world);
    // Copies the live object, not the prefab, since references that still lead back to the source
    // are what this test looks for.
    engine::GameObject& copy = world->Instantiate(original);
    auto* c = copy.GetComponent<GameplayController>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, original.GetComponent<GameplayController>());
    // A field may refer to a GameObject or to a component, and only the component is asked for its
    // GetGameObject(). The branch is chosen at compile time, so each kind of handle compiles only
    // the code that fits it.
    auto objectOf = [](const auto& handle) -> const engine::GameObject& {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*handle)>, engine::GameObject>) {
            return *handle;
        } else {
            return handle->GetGameObject();
        }
    };
    // An ASSERT inside this lambda leaves only the lambda, so an empty handle is reported under
    // its key and the remaining fields are still checked. The second EXPECT also catches a copy
    // that was parented under the original, which the first alone would accept.
    auto expectInCopy = [&](std::string_view key, const auto& handle) {
        ASSERT_TRUE(handle) << key;
        EXPECT_TRUE(objectOf(handle).GetTransform().IsChildOf(copy.GetTransform())) << key;
        EXPECT_FALSE(objectOf(handle).GetTransform().IsChildOf(original.GetTransform())) << key;
    };
    // A field in the list that is not a handle is taken to be an array with one handle per lane,
    // so adding a field of another kind needs a branch of its own here. Only the first LaneCount
    // entries are visited, and the lane is appended to the key: "effectArrow" at lane 2 is
    // reported as "effectArrow2".
    c->Fields([&](std::string_view key, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (engine::IsHandle<F>) {
            expectInCopy(key, field);
        } else {
            for (std::size_t lane = 0; lane < NoteGeometry::LaneCount; ++lane) {
                expectInCopy(std::string(key) + std::to_string(lane), field[lane]);
            }
        }
    });
}

} // namespace
} // namespace game::testing
