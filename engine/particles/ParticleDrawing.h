#pragma once

namespace engine {

/// Makes every scene renderer draw the world's particle systems from now on; a particle system
/// calls it when it is enabled, so a program that has none draws none. Repeat calls do nothing.
void RegisterParticleDrawing();

} // namespace engine
