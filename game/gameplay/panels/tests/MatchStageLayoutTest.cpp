// Where the match screen draws its characters against its header: every character of the shipped
// catalogue, in every pose it sings, stands on the stage below the score, hearts, pause button and
// progress bar, and above the lanes.
#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/Affine2.h"
#include "engine/render/DesignSpace.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

/// An upright box in design pixels (y down).
struct Box {
    // The sides start inverted, so the first point sets all four: after (3, 5) left and right are
    // 3, top and bottom 5.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();

    void Add(engine::Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Two opposite corners are enough for an upright box. The added box must hold at least one
    // point, since the corners of an empty one are the extreme float values and would stretch this
    // box across the whole range.
    void Add(const Box& b) {
        Add(engine::Vector2{b.left, b.top});
        Add(engine::Vector2{b.right, b.bottom});
    }
    // True only until the first point is added; a box of a single point has left equal to right
    // and is not empty.
    bool Empty() const { return left > right; }
    std::string Text() const {
        return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) +
               ".." + std::to_string(bottom);
    }
};

class MatchStageLayout : public ::testing::Test {
protected:
    // A fixed starting day keeps the platform's clock independent of when the test runs.
    MatchStageLayout() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15}) {}

    // Runs once for the whole suite, so the shipped catalogue is read from disk a single time and
    // shared through the static member.
    static void SetUpTestSuite() {
        CatalogueLoadResult loaded = LoadCatalogue(LANEFIRE_SOURCE_DIR "/assets");
        ASSERT_TRUE(loaded) << loaded.error;
        shipped = std::move(*loaded.catalogue);
    }

    void SetUp() override {
        // Stops here when the load has failed, before the code below dereferences the catalogue.
        ASSERT_TRUE(shipped.has_value());
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-stage-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string; afterwards it holds the name of the new directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        // The hooks are shared by the whole process, so they are cleared before the test as well
        // as after it.
        MatchHooks::Current() = {};
        MenuRoutes::Current() = {};
        ProgressHooks::Current() = {};
        // The mode, song and difficulty are chosen before the screen is shown further down.
        Context::modePlay = MODE_PLAY::FREE_PLAY;
        Context::selectedSong = Vexa_Song::StreetlightHum;
        Context::selectedDiff = Difficult::NORMAL;

        RegisterUiComponents();
        RegisterGameplayComponents();
        RegisterMatchPanelComponents();
        world.CreateScene("Gameplay");
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(*shipped);
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        // Points into the manager's own Data, so a case that changes the record changes what the
        // game reads.
        record = &manager.Data.emplace();
        const std::size_t songs = shipped->Songs.size();
        // One open flag for each song, so that no song of the catalogue is locked.
        record->ListUnlockSong.assign(songs, true);
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        // Errors are searched for this one panel only; a problem in another template does not fail
        // the layout test.
        EXPECT_EQ(errors.find("panels/PlayScreen"), std::string::npos) << errors;
        PlayScreen::Show(true);
        screen = PlayScreen::Instance.Get();
        ASSERT_NE(screen, nullptr);
        // Runs one frame, so the screen has been updated once before anything is measured.
        world.Step(1.0 / 60.0);
    }

    void TearDown() override {
        MatchHooks::Current() = {};
        MenuRoutes::Current() = {};
        ProgressHooks::Current() = {};
        // The platform was given the directory, so it is taken down before the directory is
        // removed.
        engine::Platform::Install(nullptr);
        // With an error code remove_all reports a failed clean-up instead of throwing.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// Where the rectangle of the object at `path` below the screen lies on the screen, drawn or not.
    std::optional<Box> RectOf(const std::string& path) {
        engine::Transform* t = screen->GetTransform().Find(path);
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        // A missing path gives a null pointer, which the cast passes on; a transform of another
        // kind also becomes null. Both end in the empty result below, as does an object without a
        // canvas.
        const engine::Canvas* canvas = rt ? engine::UiStateOf(rt->GetGameObject()).canvas : nullptr;
        if (!canvas) {
            return std::nullopt;
        }
        const engine::Rect r =
            engine::ScreenBounds(rt->GetRect(), engine::LocalToWorld(*rt).Then(canvas->WorldToScreen()));
        Box box;
        box.Add(engine::Vector2{r.x, r.y});
        box.Add(engine::Vector2{r.XMax(), r.YMax()});
        return box;
    }

    /// Where `view` draws its skeleton now; empty when it is not drawn.
    Box DrawnSkeleton(const engine::SkeletonGraphic& view) {
        // The nodes are collected afresh on each call, because every step of the world can change
        // what is drawn.
        std::vector<engine::UiNode> nodes;
        engine::CollectUiNodes(world, nodes);
        Box box;
        for (const engine::UiNode& node : nodes) {
            // A node is matched by the address of its mesh, so the other characters on the stage
            // do not enter the box.
            if (node.mesh == static_cast<const engine::CanvasMesh*>(&view)) {
                for (const engine::MeshVertex& v : view.GetMesh().vertices) {
                    // Fully transparent vertices are left out, as they would widen the box with
                    // parts nobody can see.
                    if (v.color.a > 0) {
                        box.Add(node.toScreen.Apply(v.position));
                    }
                }
            }
        }
        return box;
    }

    /// Every pose `view` takes: each of its singing, idle and sad animations, looped over a whole
    /// cycle in twelve steps.
    Box EveryPose(engine::SkeletonGraphic& view) {
        Box all;
        for (const char* name : {"idle", "ooo", "aaa", "eee", "iii", "sad"}) {
            const engine::Animation* anim = view.skeletonData->FindAnimation(name);
            // A skeleton need not have all six animations. If it has none of them the box stays
            // empty, which the test catches.
            if (!anim) {
                continue;
            }
            view.GetAnimationState().SetAnimation(0, name, true);
            const int steps = 12;
            for (int i = 0; i < steps; ++i) {
                // Twelve equal steps make up one cycle: an animation of 1.2 s moves on by 0.1 s
                // each time. The lower limit of 1/60 s keeps the step above zero for a pose with
                // no duration.
                world.Step(std::max(anim->duration, 1.0f / 60.0f) / steps);
                const Box pose = DrawnSkeleton(view);
                EXPECT_FALSE(pose.Empty()) << name << " draws nothing";
                all.Add(pose);
            }
        }
        return all;
    }

    static engine::SkeletonGraphic& ViewOf(Character& c) {
        engine::SkeletonGraphic* view = c.skeleton.Get();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Optional because there is no catalogue until the suite's set-up has loaded one.
    static inline std::optional<ContentCatalogue> shipped;
    // Declared before the world, so it is destroyed after it.
    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameData* record = nullptr;
    PlayScreen* screen = nullptr;
};

// Who stands where: one case for each character of the catalogue in each place it can take on
// the stage, each boyfriend skin as the player and each girlfriend skin in the middle.
TEST_F(MatchStageLayout, EveryCharacterStandsBetweenTheHeaderAndTheLanes) {
    const std::optional<Box> header = RectOf("Top");
    const std::optional<Box> progress = RectOf("Progress/Bar");
    const std::optional<Box> pause = RectOf("ButtonPause");
    const std::optional<Box> stage = RectOf("Stage");
    ASSERT_TRUE(header && progress && pause && stage)
        << "the header, progress bar, pause button or stage is gone";
    // With y growing downwards the largest bottom is the lowest edge, and a head that clears it
    // clears all three.
    const float headerBottom = std::max({header->bottom, progress->bottom, pause->bottom});
    EXPECT_LT(header->bottom, stage->bottom) << "the header: " << header->Text();

    // A case only describes what to show. The calls wait until the loop below, because the cases
    // share the same few views and each one replaces what the last put there.
    struct Case {
        std::string who;
        std::function<engine::SkeletonGraphic*()> show;
    };
    std::vector<Case> cases;
    for (const auto& character : shipped->Characters) {
        // Without skeleton data there is nothing to draw or measure.
        if (!character->SkeletonData) {
            continue;
        }
        // The raw pointer may be captured, since the static catalogue keeps the config alive for
        // the whole suite.
        const CharacterConfig* cfg = character.get();
        const std::string name = std::string(ToString(cfg->ID));
        // A character who can be dated is checked in outfits 0, 1 and 2; any other gets a single
        // case, which passes -1 as the outfit.
        const int stages = cfg->CanDate ? 3 : 1;
        for (int outfit = 0; outfit < stages; ++outfit) {
            cases.push_back(
                {name + " as the opponent, outfit " + std::to_string(outfit), [this, cfg, outfit] {
                     screen->Enemy->GetGameObject().SetActive(true);
                     screen->Enemy->Init(cfg, 1, cfg->CanDate ? outfit : -1);
                     return &ViewOf(*screen->Enemy);
                 }});
        }
        cases.push_back({name + " as the player", [this, cfg] {
                             screen->Player->Init(cfg, -1, -1);
                             return &ViewOf(*screen->Player);
                         }});
    }
    const CharacterConfig* boyfriend = Singleton<ConfigManager>::Instance()->GetCharacter(Vexa_Character::BF);
    ASSERT_NE(boyfriend, nullptr);
    for (const auto& skin : shipped->Skins) {
        const SkinConfig* s = skin.get();
        const std::string name = std::string(ToString(s->ID));
        if (s->Type == Vexa_SkinType::BF) {
            cases.push_back({name + " as the player", [this, s, boyfriend] {
                                 // Init receives the same boyfriend config for every skin, so the
                                 // skin can reach the player only through the record and has to be
                                 // set first.
                                 record->CurrentBF = s->ID;
                                 screen->Player->Init(boyfriend, 1, -1);
                                 return &ViewOf(*screen->Player);
                             }});
        } else {
            cases.push_back({name + " as the girlfriend", [this, s] {
                                 engine::SkeletonGraphic* gf = screen->skeGirlfriend.Get();
                                 gf->GetGameObject().SetActive(true);
                                 // The one girlfriend view is reused for each skin: the old state
                                 // is cleared before the data is swapped, and Initialize comes
                                 // last so that it works from the new skeleton.
                                 gf->ClearState();
                                 gf->SetSkeletonData(s->SkeletonData);
                                 gf->Initialize(true);
                                 return gf;
                             }});
        }
    }

    for (const Case& c : cases) {
        // Adds the character and place to any failure in this round, as the checks are the same
        // for all cases.
        SCOPED_TRACE(c.who);
        engine::SkeletonGraphic* view = c.show();
        ASSERT_NE(view, nullptr);
        // One box around all poses is enough, since the pose that reaches furthest sets each side.
        const Box drawn = EveryPose(*view);
        // An empty box would pass all four checks below, because its inverted sides lie beyond
        // every limit.
        ASSERT_FALSE(drawn.Empty());
        // Touching an edge is allowed here and in the checks below; only crossing it fails.
        EXPECT_GE(drawn.top, headerBottom)
            << "the head reaches into the header (its bottom at y " << headerBottom << "): " << drawn.Text();
        EXPECT_LE(drawn.bottom, stage->bottom)
            << "the feet reach below the stage, into the lanes (it ends at y " << stage->bottom
            << "): " << drawn.Text();
        EXPECT_GE(drawn.left, 0) << drawn.Text();
        EXPECT_LE(drawn.right, engine::DesignWidth) << drawn.Text();
    }
}

} // namespace
} // namespace game
