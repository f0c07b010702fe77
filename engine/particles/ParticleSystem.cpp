#include "engine/particles/ParticleSystem.h"

#include "engine/object/World.h"
#include "engine/particles/ParticleDrawing.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem>(other), playOnAwake(other.playOnAwake), looping(other.looping),
      duration(other.duration), emissionRate(other.emissionRate), burstCount(other.burstCount),
      lifetime(other.lifetime), startSpeed(other.startSpeed), direction(other.direction),
      coneAngle(other.coneAngle), spawnArea(other.spawnArea), gravity(other.gravity), drag(other.drag),
      startSize(other.startSize), endSizeFactor(other.endSizeFactor), startColor(other.startColor),
      endColor(other.endColor), startRotation(other.startRotation), angularVelocity(other.angularVelocity),
      maxParticles(other.maxParticles), shape(other.shape), seed(other.seed) {
    // A clone (a pooled effect, made before play) has room for its particles from the start, so
    // its first burst, however late, allocates nothing.
    particles.reserve(std::size_t(std::max(maxParticles, 0)));
}

void ParticleSystem::SetSeed(std::uint32_t value) {
    seed = value;
    // splitmix64 of the seed, so that nearby seeds give unrelated sequences.
    std::uint64_t z = std::uint64_t(value) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    rng = (z ^ (z >> 31)) | 1;
    seeded = true;
}

float ParticleSystem::Random01() {
    if (!seeded) {
        SetSeed(seed);
    }
    // xorshift64*: fast, and the same on every platform.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    return float((rng * 0x2545f4914f6cdd1dull) >> 40) / float(1u << 24);
}

void ParticleSystem::Play() {
    if (emitting) {
        return;
    }
    emitting = true;
    cycleTime = 0;
    emitDebt = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    emitting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

void ParticleSystem::Spawn() {
    if (int(particles.size()) >= maxParticles) {
        return;
    }
    if (particles.capacity() < std::size_t(std::max(maxParticles, 0))) {
        particles.reserve(std::size_t(maxParticles)); // once, so the frame loop does not allocate
    }
    Particle p;
    p.position = {(Random01() - 0.5f) * spawnArea.x, (Random01() - 0.5f) * spawnArea.y};
    const float angle = direction + (Random01() - 0.5f) * coneAngle;
    p.velocity = Rotate({Pick(startSpeed), 0}, angle);
    p.startSize = p.size = Pick(startSize);
    p.color = startColor;
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.lifetime = std::max(1e-3f, Pick(lifetime));
    particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) {
        return;
    }
    // Age and move the living first, so that particles born this step start fresh.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            particles[i] = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position = p.position + p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * Lerp(1.0f, endSizeFactor, t);
        p.color = Lerp(startColor, endColor, t);
        ++i;
    }
    float left = seconds;
    while (emitting && left > 0) {
        const float cycle = std::max(duration, 1e-3f);
        const float step = std::min(left, cycle - cycleTime);
        emitDebt += std::max(0.0f, emissionRate) * step;
        const int due = int(emitDebt);
        emitDebt -= float(due);
        Emit(due);
        cycleTime += step;
        left -= step;
        if (cycleTime >= cycle) {
            if (!looping) {
                emitting = false;
                break;
            }
            cycleTime = 0;
            Emit(burstCount);
        }
    }
}

void ParticleSystem::OnEnable() {
    RegisterParticleDrawing();
    ReserveParticleDrawing(maxParticles);
    // Room for its particles as it comes on (a clone has it already), so that its first burst,
    // however late in a match, allocates nothing.
    if (particles.capacity() < std::size_t(std::max(maxParticles, 0))) {
        particles.reserve(std::size_t(maxParticles));
    }
    // Every time the object comes on, not only the first: a pooled effect taken again plays again.
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // Switched off, it stops and forgets its particles, so that it starts afresh when it comes on.
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(GetWorld().GetTime().DeltaTime());
}

} // namespace engine
