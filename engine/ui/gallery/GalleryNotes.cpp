/*
 * Creates and moves a field of trailed notes, and assembles the heavy frame used for measuring
 * drawing. BuildBusyFrame builds the gallery and notes, scrolls the lists, then runs warm-up steps
 * so that trails have movement to show.
 */
#include "engine/base/Assert.h"
#include "engine/object/World.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/gallery/Gallery.h"

#include <string>

namespace engine {

void BuildNoteField(World& world, std::span<const float> laneX, int count) {
    ENGINE_ASSERT(!laneX.empty(), "BuildNoteField needs at least one lane to drop notes in");
    for (int i = 0; i < count; ++i) {
        GameObject& note = world.CreateObject("Note" + std::to_string(i));
        // Cycles through the lanes: with three lanes, note 4 goes to lane 1, at height 4.5 - 0.5 =
        // 4.
        const float x = laneX[static_cast<std::size_t>(i) % laneX.size()];
        note.GetTransform().SetPosition({x, 4.5f - 0.125f * static_cast<float>(i), 0});
        auto& shape = note.AddComponent<ShapeRenderer>();
        shape.kind = i % 3 ? ShapeRenderer::Kind::RoundedRectangle : ShapeRenderer::Kind::Circle;
        shape.size = {0.6f, 0.3f};
        shape.cornerRadius = 0.12f;
        shape.color = Color::Hex(0xff6b6b);
        shape.gradient = {Gradient::Direction::Vertical, Color::Hex(0xffb347)};
        shape.outlineWidth = 0.04f;
        shape.sortingOrder = 10;
        note.AddComponent<TrailRenderer>();
    }
}

void StepNoteField(World& world) {
    // Picks objects by their trail and not by name, so anything else with a trail moves too.
    for (auto* trail : world.FindObjectsOfType<TrailRenderer>()) {
        trail->GetTransform().SetPosition(trail->GetTransform().Position() - Vector3{0, 0.02f, 0});
    }
}

void BuildBusyFrame(World& world, std::span<const float> laneX) {
    BuildGallery(world);
    BuildNoteField(world, laneX);
    for (auto* list : world.FindObjectsOfType<ScrollList>()) {
        list->SetScrollOffset(12345);
    }
    for (int i = 0; i < 30; ++i) {
        // Notes move before each world step; 30 rounds lower them by 0.6 units over half a
        // simulated second.
        StepNoteField(world);
        world.Step(1.0 / 60);
    }
}

} // namespace engine
