// What the shipped stage puts on screen (notes, the grade word, the combo), read from the pixels
// of a software-drawn frame.
#include "game/gameplay/tests/MatchFixture.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/raster/SoftwareRasterDevice.h"
#include "engine/ui/prefab/Prefab.h"
#include "game/gameplay/ComboCounter.h"
#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/WorldLabel.h"

#include <algorithm>

namespace game::testing {
namespace {

/// The rectangle of pixels that differ between two frames (empty when none do).
struct DiffBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
    int Width() const { return Empty() ? 0 : x1 - x0 + 1; }
};

/// Differing pixels within rows [rowFrom, rowTo).
DiffBox Difference(const engine::Bitmap& a, const engine::Bitmap& b, int rowFrom = 0, int rowTo = 1 << 30) {
    DiffBox box;
    rowTo = std::min(rowTo, a.height);
    for (int y = std::max(rowFrom, 0); y < rowTo; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + x) * 4;
            if (!std::equal(a.rgba.begin() + i, a.rgba.begin() + i + 4, b.rgba.begin() + i)) {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

class StageDrawingTest : public MatchFixture {
protected:
    StageDrawingTest() {
        shippedStage = true;
        world->Service<engine::SceneRenderer>().Attach(&device, nullptr);
    }
    ~StageDrawingTest() override { world->Service<engine::SceneRenderer>().Attach(nullptr, nullptr); }

    /// Plays `chart` for `frames` frames after GO, then draws the frame as it is and again with
    /// every released note taken away: the second is the stage the notes are drawn on.
    std::pair<engine::Bitmap, engine::Bitmap> DrawWithAndWithoutNotes(Song chart, int frames) {
        BuildCatalogue({std::move(chart)});
        StartAndRunToGo();
        Step(frames);
        engine::SceneRenderer& renderer = world->Service<engine::SceneRenderer>();
        renderer.Render();
        engine::Bitmap with = device.ReadFrame();
        for (const auto& note : controller->lsObjectMove) {
            note->GetGameObject().SetActive(false);
        }
        renderer.Render();
        return {std::move(with), device.ReadFrame()};
    }
    int ScreenY(float worldY) const {
        return static_cast<int>(world->Service<engine::Camera2D>().WorldToScreen({0, worldY}).y);
    }
    float PixelsPerUnit() const { return world->Service<engine::Camera2D>().PixelsPerUnit(); }

    engine::SoftwareRasterDevice device{540, 960};
};

// Notes of the opponent, taps and a hold in every lane, well on their way down (none has reached
// the line where it is sung): not one pixel of the frame is theirs.
TEST_F(StageDrawingTest, OpponentNotesLeaveTheStageExactlyAsItIs) {
    const auto [with, without] = DrawWithAndWithoutNotes(
        Chart({Section(false, {{0.0f, 0, 0}, {0.0f, 1, 600.0f}, {0.1f, 2, 0}, {0.2f, 3, 0}, {0.3f, 0, 0}})}),
        40);
    ASSERT_EQ(LiveNotes(), 0) << "the notes were taken away for the second picture";
    const DiffBox diff = Difference(with, without);
    EXPECT_TRUE(diff.Empty()) << "opponent notes drew pixels in x " << diff.x0 << ".." << diff.x1 << ", y "
                              << diff.y0 << ".." << diff.y1;
}

// A player's tap reads at speed: about 48 px across (the lanes are 50 px apart), within its lane.
TEST_F(StageDrawingTest, APlayerNoteIsAboutALaneWide) {
    const auto [with, without] = DrawWithAndWithoutNotes(Chart({Section(true, {{0.0f, 1, 0}})}), 40);
    const DiffBox diff = Difference(with, without);
    ASSERT_FALSE(diff.Empty()) << "the player's note is drawn";
    const float laneGap = 0.75f * PixelsPerUnit();
    EXPECT_GE(diff.Width(), 48);
    EXPECT_LE(diff.Width(), static_cast<int>(laneGap) + 4) << "it stays out of the next lanes";
    const float centre = 0.5f * static_cast<float>(diff.x0 + diff.x1);
    EXPECT_NEAR(centre, world->Service<engine::Camera2D>().WorldToScreen({-0.375f, 0}).x, 2.0f);
}

// A hold's trail, above its note, is as wide as the note.
TEST_F(StageDrawingTest, AHoldTrailIsAsWideAsItsNote) {
    const auto [with, without] = DrawWithAndWithoutNotes(Chart({Section(true, {{0.0f, 2, 900.0f}})}), 30);
    const float headY = controller->lsObjectMove[0]->GetTransform().Position().y;
    const DiffBox note = Difference(with, without, ScreenY(headY + 0.3f), ScreenY(headY - 0.3f));
    const DiffBox trail = Difference(with, without, ScreenY(headY + 2.5f), ScreenY(headY + 1.0f));
    ASSERT_FALSE(note.Empty());
    ASSERT_FALSE(trail.Empty()) << "the trail is drawn above the note";
    EXPECT_NEAR(trail.Width(), note.Width(), 3);
}

// The grade word stands below the target line, never over the lanes the notes come down (its
// top edge, at its size in every frame of the pop and the hold), and is gone within about half
// a second. (Text is not drawn without a font rasterizer, so this reads the word's placement.)
TEST_F(StageDrawingTest, TheGradeWordShowsBelowTheTargetLineAndBriefly) {
    BuildCatalogue({Chart({Section(true, {{30.0f, 1, 0}})})});
    const engine::PrefabLoadResult grade =
        engine::LoadPrefab("prefabs/ObjectPerfect.json", std::string(LANEFIRE_SOURCE_DIR) + "/assets");
    ASSERT_TRUE(grade) << grade.error;
    engine::GameObject& templ = engine::Instantiate(*grade.prefab, *world);
    engine::GameObject& shown = SimplePool::Spawn(templ, {0, ObjectPerfect::ShowY, 0}, 0, false);
    ObjectPerfect& word = *shown.GetComponent<ObjectPerfect>();
    word.Setup(ObjectPerfect::Perfect);
    float highest = -100;
    for (int frame = 0; frame < 24; ++frame) {
        Step();
        ASSERT_TRUE(shown.IsActiveInHierarchy()) << "frame " << frame;
        const engine::Transform& t = shown.GetTransform();
        highest = std::max(highest, t.Position().y + 0.5f * word.image->height * t.LocalScale().y);
    }
    EXPECT_LT(highest, GameplayController::TargetY - 0.3f) << "below the target's ring";
    Step(16);
    EXPECT_FALSE(shown.IsActiveInHierarchy()) << "gone after 40 frames";
}

// Under the bot, the combo appears at the tenth hit in a row and counts on; a miss clears it.
TEST_F(StageDrawingTest, TheComboShowsFromTenInARowAndAMissClearsIt) {
    std::vector<SectionNotes> taps;
    for (int i = 0; i < 12; ++i) {
        taps.push_back({0.25f * static_cast<float>(i), i % 4, 0});
    }
    taps.push_back({4.0f, 0, 0});
    BuildCatalogue({Chart({Section(true, taps)})});
    MatchJudgements::Current().Reset();
    const ComboCounter* counter = world->FindObjectOfType<ComboCounter>();
    ASSERT_NE(counter, nullptr) << "the stage has a combo counter";
    controller->SetAutoplay(true);
    StartAndRunToGo();
    std::vector<std::string> shownAt; // the number after each hit
    int hits = 0;
    for (int i = 0; i < 400 && hits < 12; ++i) {
        Step();
        if (static_cast<int>(log.moves.size()) > hits) {
            hits = static_cast<int>(log.moves.size());
            shownAt.push_back(counter->number->text);
        }
    }
    ASSERT_EQ(hits, 12);
    EXPECT_EQ(shownAt, (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "10", "11", "12"}));
    EXPECT_EQ(counter->caption->text, "COMBO");
    // The last note is let fall: the bot stops and the target leaves the lanes.
    controller->SetAutoplay(false);
    Target().GetTransform().SetPosition({3.5f, GameplayController::TargetY, 0});
    for (int i = 0; i < 400 && log.misses == 0; ++i) {
        Step();
    }
    Step();
    ASSERT_EQ(log.misses, 1);
    EXPECT_EQ(counter->number->text, "");
    EXPECT_EQ(counter->caption->text, "");
    EXPECT_EQ(MatchJudgements::Current().maxCombo, 12);
}

// The colour-blind setting draws the notes and the lanes in their own palette; off, the stage's.
TEST_F(StageDrawingTest, TheColourBlindPaletteRecoloursNotesAndLanes) {
    BuildCatalogue({Chart({Section(true, {{0.0f, 0, 0}, {0.0f, 3, 0}})})});
    auto receptor = [&](int lane) {
        engine::Transform* t =
            controller->GetTransform().Find("Lanes/Lane" + std::to_string(lane) + "/Receptor");
        return t ? t->GetGameObject().GetComponent<engine::ShapeRenderer>() : nullptr;
    };
    ASSERT_NE(receptor(0), nullptr);
    const engine::Color stageColour = receptor(0)->color;
    MatchSettings::SetColourBlind(true);
    StartAndRunToGo();
    Step(2);
    ASSERT_EQ(LiveNotes(), 2);
    for (int i = 0; i < 2; ++i) {
        const ObjectMove& note = *controller->lsObjectMove[static_cast<std::size_t>(i)];
        const int lane = i == 0 ? 0 : 3;
        const engine::Color want = ObjectMove::ColourBlindColors[static_cast<std::size_t>(lane)];
        EXPECT_EQ(note.img->color, want) << "lane " << lane;
        const engine::Color rim = receptor(lane)->color;
        EXPECT_EQ(rim, want.WithAlpha(rim.a)) << "lane " << lane;
    }
    MatchSettings::SetColourBlind(false);
    Step();
    EXPECT_EQ(receptor(0)->color, stageColour);
}

} // namespace
} // namespace game::testing
