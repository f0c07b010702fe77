#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A live particle in the emitter's local space (units, seconds, degrees).
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float size = 1;
    Color color;
    float rotation = 0;
    float angularVelocity = 0;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
};

/// A value picked uniformly from [min, max].
struct FloatRange {
    float min = 0;
    float max = 0;
};

/// How the renderer should draw each particle.
enum class ParticleShape : std::uint8_t { SoftCircle, Square, Streak };

/// Emits and simulates particles in game time: hit sparks, lane glows. Emission runs in cycles of
/// `duration` seconds, each starting with `burstCount` particles and then `emissionRate` per
/// second; a looping system starts a new cycle when one ends. The random sequence comes from
/// `seed` alone, so a run is repeatable.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    /// Starts emitting (a new cycle) unless already emitting.
    void Play();
    /// Stops emitting; live particles run out their lifetime.
    void Stop();
    /// Removes every live particle (emission goes on if playing).
    void Clear();
    /// Emitting now.
    bool IsPlaying() const { return emitting; }
    /// Emitting or with live particles.
    bool IsAlive() const { return emitting || !particles.empty(); }
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Advances the simulation by `seconds` (Update calls it with the frame's game time).
    void Simulate(float seconds);
    /// Restarts the random sequence from `value`.
    void SetSeed(std::uint32_t value);

    const std::vector<Particle>& GetParticles() const { return particles; }

    bool playOnAwake = true;
    bool looping = true;
    /// Seconds per emission cycle (default 1).
    float duration = 1;
    /// Particles per second during a cycle (default 10).
    float emissionRate = 10;
    /// Particles emitted at the start of each cycle (default 0).
    int burstCount = 0;
    /// Seconds each particle lives (default 1).
    FloatRange lifetime{1, 1};
    /// Units per second at birth (default 1 to 2).
    FloatRange startSpeed{1, 2};
    /// Centre of the emission direction, degrees counter-clockwise from +x (default 90, up).
    float direction = 90;
    /// Full width of the emission cone in degrees (default 30; 360 for all around).
    float coneAngle = 30;
    /// Births are spread uniformly over a box of this size centred on the emitter (default a point).
    Vector2 spawnArea{0, 0};
    /// Acceleration in units per second² (default none).
    Vector2 gravity{0, 0};
    /// Units per second of speed lost each second, as a fraction (default 0).
    float drag = 0;
    /// Size at birth (default 1) and at death as a factor of it (default 1); linear in between.
    FloatRange startSize{1, 1};
    float endSizeFactor = 1;
    /// Colour at birth and at death; linear in between.
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    FloatRange startRotation{0, 0};
    FloatRange angularVelocity{0, 0};
    /// Births beyond this many live particles are skipped (default 256).
    int maxParticles = 256;
    ParticleShape shape = ParticleShape::SoftCircle;
    std::uint32_t seed = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    float Pick(FloatRange r) { return Lerp(r.min, r.max, Random01()); }
    void Spawn();

    std::vector<Particle> particles;
    std::uint64_t rng = 0;
    float cycleTime = 0;
    float emitDebt = 0; // fractional particles owed by the emission rate
    bool emitting = false;
    bool seeded = false;
};

} // namespace engine
