// What the notes of the shipped stage put on screen, read from the pixels of a software-drawn frame.
#include "game/gameplay/tests/MatchFixture.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/raster/SoftwareRasterDevice.h"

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

class NoteDrawingTest : public MatchFixture {
protected:
    NoteDrawingTest() {
        shippedStage = true;
        world->Service<engine::SceneRenderer>().Attach(&device, nullptr);
    }
    ~NoteDrawingTest() override { world->Service<engine::SceneRenderer>().Attach(nullptr, nullptr); }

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
TEST_F(NoteDrawingTest, OpponentNotesLeaveTheStageExactlyAsItIs) {
    const auto [with, without] = DrawWithAndWithoutNotes(
        Chart({Section(false, {{0.0f, 0, 0}, {0.0f, 1, 600.0f}, {0.1f, 2, 0}, {0.2f, 3, 0}, {0.3f, 0, 0}})}), 40);
    ASSERT_EQ(LiveNotes(), 0) << "the notes were taken away for the second picture";
    const DiffBox diff = Difference(with, without);
    EXPECT_TRUE(diff.Empty()) << "opponent notes drew pixels in x " << diff.x0 << ".." << diff.x1 << ", y "
                              << diff.y0 << ".." << diff.y1;
}

// A player's tap reads at speed: about 48 px across (the lanes are 50 px apart), within its lane.
TEST_F(NoteDrawingTest, APlayerNoteIsAboutALaneWide) {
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
TEST_F(NoteDrawingTest, AHoldTrailIsAsWideAsItsNote) {
    const auto [with, without] = DrawWithAndWithoutNotes(Chart({Section(true, {{0.0f, 2, 900.0f}})}), 30);
    const float headY = controller->lsObjectMove[0]->GetTransform().Position().y;
    const DiffBox note = Difference(with, without, ScreenY(headY + 0.3f), ScreenY(headY - 0.3f));
    const DiffBox trail = Difference(with, without, ScreenY(headY + 2.5f), ScreenY(headY + 1.0f));
    ASSERT_FALSE(note.Empty());
    ASSERT_FALSE(trail.Empty()) << "the trail is drawn above the note";
    EXPECT_NEAR(trail.Width(), note.Width(), 3);
}

} // namespace
} // namespace game::testing
