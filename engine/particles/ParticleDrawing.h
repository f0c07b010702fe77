#pragma once

namespace engine {

/// Makes every scene renderer draw the world's particle systems from now on; a particle system
/// calls it when it is enabled, so a program that has none draws none. Repeat calls do nothing.
void RegisterParticleDrawing();
/// Makes room in the drawing's scratch for a system of `maxParticles`, so that its fullest frame,
/// whenever it comes, draws without allocating.
void ReserveParticleDrawing(int maxParticles);

} // namespace engine
