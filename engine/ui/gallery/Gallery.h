#pragma once

#include <span>

namespace engine {

class World;

/// Builds the widget gallery in `world`'s active scene: every UI widget (buttons, slider,
/// toggles, fills, canvas group, a 1000-item recycling list), vector shapes with gradients and
/// outlines in the world, and, when those modules are built, two skinned characters and a
/// particle emitter. It is how a newcomer sees what the engine can draw.
void BuildGallery(World& world);

/// Adds `count` falling notes (outlined gradient shapes with trails), taking the lanes centred at
/// `laneX` (world x, at least one) in turn, for measuring a busy match frame on top of the gallery.
void BuildNoteField(World& world, std::span<const float> laneX, int count = 60);

/// Moves the note field down a little, as a frame of play would (so trails grow).
void StepNoteField(World& world);

/// The busy frame that drawing is measured on: the gallery, its list scrolled deep, 60 notes with
/// trails over the lanes centred at `laneX`, and 30 warm-up frames (text rasterised, trails grown,
/// particles flowing).
void BuildBusyFrame(World& world, std::span<const float> laneX);

} // namespace engine
