/*
 * Checks how a character picks its skin and facing from its record, and that equipping a gun twice
 * leaves its animation alone. Each test runs on a small in-memory skeleton whose skins and
 * animations carry just the names the code under test asks for. Results are read back from the
 * view: skin name, current animation on track 0 and local scale.
 */
#include "game/gameplay/Character.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/tests/MatchFixture.h"

#include "engine/skeleton/SkeletonData.h"

namespace game::testing {
namespace {

constexpr const char* Skeleton = R"({"bones": [{"name": "root"}],
  "skins": {"default": {}, "basic": {}, "outfit1": {}, "outfit2": {}},
  "animations": {"idle": {"duration": 1}, "action": {"duration": 0.2}}})";

class CharacterTest : public MatchFixture {
protected:
    void SetUp() override {
        BuildCatalogue({Chart({Section(true, {})})});
        auto loaded = engine::LoadSkeletonData(Skeleton, "test.json");
        // A parse failure stops the set-up here and shows the loader's message, before the null
        // data can reach a config.
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = loaded.data;
        engine::GameObject& object = world->CreateObject("Character");
        view = &object.AddComponent<engine::SkeletonGraphic>();
        character = &object.AddComponent<Character>();
        character->skeleton = view;
        // A scale other than 1 lets the direction test tell a flipped sign from a scale that was
        // overwritten with plain 1 or -1.
        object.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    }
    CharacterConfig Config(Vexa_Character id, bool canDate) {
        CharacterConfig cfg;
        cfg.ID = id;
        cfg.CanDate = canDate;
        cfg.SkeletonData = data;
        return cfg;
    }
    std::shared_ptr<const engine::SkeletonData> data;
    engine::SkeletonGraphic* view = nullptr;
    Character* character = nullptr;
};

TEST_F(CharacterTest, SkinFollowsStageOrTheSelectedOutfit) {
    // With outfit 2 selected, the cases separate the two sources of a skin: stage -1 follows the
    // selection, while stages 0 and 1 override it with "basic" and "outfit1". A character that
    // cannot date ignores both.
    Singleton<GameManager>::Instance()->Data->GetCharData(Vexa_Character::Marlo).CurrentSelect = 2;
    const struct {
        bool canDate;
        int stage;
        const char* skin;
    } cases[] = {{true, -1, "outfit2"},
                 {true, 0, "basic"},
                 {true, 1, "outfit1"},
                 {false, -1, "default"},
                 {false, 2, "default"}};
    for (const auto& c : cases) {
        const CharacterConfig cfg = Config(Vexa_Character::Marlo, c.canDate);
        character->Init(&cfg, 1, c.stage);
        EXPECT_EQ(view->initialSkinName, c.skin) << "canDate " << c.canDate << ", stage " << c.stage;
        ASSERT_NE(view->GetAnimationState().GetCurrent(0), nullptr);
        EXPECT_EQ(view->GetAnimationState().GetCurrent(0)->Name(), "idle");
    }
}

TEST_F(CharacterTest, DirectionMirrorsAndKeepsTheSize) {
    const CharacterConfig cfg = Config(Vexa_Character::Marlo, false);
    character->Init(&cfg, -1, -1);
    EXPECT_EQ(view->GetTransform().LocalScale(), (engine::Vector3{-0.8f, 0.8f, 1}));
    // Going back from -0.8 to 0.8 shows that the sign is set from the direction. Multiplying the
    // current scale by 1 would have left it mirrored.
    character->Init(&cfg, 1, -1);
    EXPECT_EQ(view->GetTransform().LocalScale(), (engine::Vector3{0.8f, 0.8f, 1}));
    character->Init(nullptr, -1, -1);
    EXPECT_EQ(view->GetTransform().LocalScale(), (engine::Vector3{0.8f, 0.8f, 1})) << "no record: unchanged";
}

TEST_F(CharacterTest, GunInitWithTheSameGunDoesNotRestartIt) {
    auto gunCfg = std::make_shared<GunConfig>();
    gunCfg->SkeletonData = data;
    // The gun's record must be in the dictionary before Init, which looks it up there.
    Singleton<ConfigManager>::Instance()->DicGun[Vexa_Gun::Default] = gunCfg;
    engine::GameObject& object = world->CreateObject("Gun");
    auto& anim = object.AddComponent<engine::SkeletonAnimation>();
    auto& gun = object.AddComponent<GunController>();
    gun.anim = &anim;
    gun.Init();
    ASSERT_TRUE(anim.IsInitialized());
    gun.Fire();
    EXPECT_EQ(anim.GetAnimationState().GetCurrent(0)->Name(), "action");
    // "action" is still running at this point, so a second Init that equipped the gun again would
    // show up as a changed animation.
    gun.Init();
    EXPECT_EQ(anim.GetAnimationState().GetCurrent(0)->Name(), "action") << "the same gun is not re-equipped";
    // 20 frames are about 0.33 s, past the 0.2 s of "action", so the gun has gone back to "idle"
    // by itself.
    Step(20);
    EXPECT_EQ(anim.GetAnimationState().GetCurrent(0)->Name(), "idle");
}

} // namespace
} // namespace game::testing
