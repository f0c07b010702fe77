/*
 * Checks emission, motion, seeding and lifecycle of the particle system. Some tests drive a bare
 * emitter by hand, calling Play and then Simulate in fixed steps, which needs no world. Others add
 * the emitter to an object in a World, where switching the object on starts the burst and stepping
 * the world ages the particles. Both start from the same burst-only emitter and change just the
 * settings under test.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A burst-only emitter: `burst` sparks at Play, nothing after.
ParticleSystem Sparks(int burst, float life) {
    ParticleSystem p;
    p.playOnAwake = false;
    p.looping = false;
    p.emissionRate = 0;
    p.burstCount = burst;
    p.lifetime = {life, life};
    return p;
}

// The small slack keeps rounding in the summed t from adding an extra step: 0.4 s at 0.02 should
// be 20 steps, not 21.
void Advance(ParticleSystem& p, float seconds, float step = 0.02f) {
    for (float t = 0; t < seconds - 1e-5f; t += step) {
        p.Simulate(step);
    }
}

// A pooled effect is switched off when given back and on when taken again: each time it plays its
// burst anew, not only the first time it wakes.
TEST(ParticleSystem, PlaysAgainEachTimeItsObjectComesOn) {
    World world;
    GameObject& go = world.CreateObject("Hit");
    // Copying an emitter takes its settings but not its particles or playing state, so the burst
    // below comes from being enabled.
    auto emitter = std::make_unique<ParticleSystem>(Sparks(5, 0.2f));
    emitter->playOnAwake = true;
    auto& p = static_cast<ParticleSystem&>(go.AddComponent(std::move(emitter)));
    ASSERT_EQ(p.GetParticles().size(), 5u);
    world.Step(0.5); // the burst dies out
    EXPECT_TRUE(p.GetParticles().empty());
    // The default 1 s cycle outlasts the 0.5 s step, and Play ignores a system that is still
    // emitting. The Stop in OnDisable is what lets the second switch-on burst again.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(p.GetParticles().size(), 5u);
}

} // namespace

TEST(ParticleSystem, BurstEmitsItsCountAndParticlesExpireAfterTheirLifetime) {
    ParticleSystem p = Sparks(12, 0.5f);
    // The cycle ends at 0.2 s but the particles live 0.5 s, so at 0.4 s the system is alive
    // without playing.
    p.duration = 0.2f;
    p.Play();
    EXPECT_EQ(p.GetParticles().size(), 12u);
    Advance(p, 0.4f);
    EXPECT_EQ(p.GetParticles().size(), 12u);
    EXPECT_FALSE(p.IsPlaying()); // its one cycle is over
    EXPECT_TRUE(p.IsAlive());
    Advance(p, 0.2f);
    EXPECT_TRUE(p.GetParticles().empty());
    EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSystem, RateLoopingAndDurationSetHowManyAreBorn) {
    struct Case {
        bool looping;
        float duration, rate, run;
        int burst;
        std::size_t expected;
    };
    const Case cases[] = {
        {false, 1.0f, 10, 2.0f, 0, 10}, // one cycle, then stops
        {true, 1.0f, 10, 2.0f, 0, 20},  // keeps going
        {true, 0.5f, 0, 2.0f, 3, 12},   // a burst at each of 4 cycle starts
    };
    for (const Case& c : cases) {
        // A lifetime of 100 s outlasts every run, so the live count equals the number born.
        ParticleSystem p = Sparks(c.burst, 100);
        p.looping = c.looping;
        p.duration = c.duration;
        p.emissionRate = c.rate;
        p.Play();
        Advance(p, c.run, 0.01f);
        // Emission debt and cycle time are float sums, so a birth due right at the end may fall on
        // either side of it.
        EXPECT_NEAR(double(p.GetParticles().size()), double(c.expected), 1.0)
            << c.looping << " " << c.duration;
        EXPECT_EQ(p.IsPlaying(), c.looping);
    }
}

TEST(ParticleSystem, StopLetsLiveParticlesFinishAndClearRemovesThem) {
    ParticleSystem p = Sparks(0, 1.0f);
    p.looping = true;
    p.emissionRate = 50;
    p.Play();
    Advance(p, 0.5f);
    const std::size_t live = p.GetParticles().size();
    // 50 per second for 0.5 s makes about 25, and none has reached its 1 s lifetime yet.
    ASSERT_GT(live, 20u);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
    Advance(p, 0.3f);
    EXPECT_GT(p.GetParticles().size(), 0u);
    EXPECT_LE(p.GetParticles().size(), live); // none born after Stop
    // This brings the time since Stop to 1.1 s, longer than even the youngest particle can live.
    Advance(p, 0.8f);
    EXPECT_TRUE(p.GetParticles().empty());

    p.Play();
    Advance(p, 0.2f);
    EXPECT_FALSE(p.GetParticles().empty());
    p.Clear();
    EXPECT_TRUE(p.GetParticles().empty());
    EXPECT_TRUE(p.IsPlaying());
}

TEST(ParticleSystem, MotionFollowsSpeedConeGravityAndFadesSizeAndColour) {
    ParticleSystem p = Sparks(50, 1.0f);
    p.startSpeed = {2, 2};
    p.direction = 90;
    p.coneAngle = 20;
    p.gravity = {0, -4};
    p.endSizeFactor = 0;
    p.startColor = Color(1, 1, 0, 1);
    p.endColor = Color(1, 0, 0, 0);
    p.Play();
    // Each step updates velocity before position, which adds g * t * step / 2 to the fall. At
    // 0.001 that is 0.001, inside the 0.01 tolerance; the default step of 0.02 would give 0.02 and
    // miss it.
    Advance(p, 0.5f, 0.001f);
    for (const Particle& q : p.GetParticles()) {
        // Launched within 10° of straight up, and gravity does not touch x: |x| <= 2 sin 10° t.
        EXPECT_LE(std::fabs(q.position.x), 2 * std::sin(10 * 3.14159265f / 180) * 0.5f + 1e-3f);
        // y = v t + g t² / 2 with v in [2 cos 10°, 2], t = 0.5.
        EXPECT_GE(q.position.y, 2 * std::cos(10 * 3.14159265f / 180) * 0.5f - 0.5f - 0.01f);
        EXPECT_LE(q.position.y, 2 * 0.5f - 0.5f + 0.01f);
        // Half of the 1 s life has passed, so size, alpha and green are each midway from 1 to 0.
        EXPECT_NEAR(q.size, 0.5f, 0.01f);
        EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
        EXPECT_NEAR(q.color.g, 0.5f, 0.01f);
    }
}

TEST(ParticleSystem, SameSeedSameParticlesOtherSeedOthers) {
    auto simulate = [](std::uint32_t seed) {
        ParticleSystem p = Sparks(5, 2.0f);
        p.looping = true;
        p.emissionRate = 30;
        p.startSpeed = {0.5f, 3};
        p.coneAngle = 360;
        // The field is read at the first random draw, so it has to be set before Play.
        p.seed = seed;
        p.Play();
        Advance(p, 1.0f);
        return p.GetParticles();
    };
    const auto a = simulate(7), b = simulate(7), c = simulate(8);
    ASSERT_EQ(a.size(), b.size());
    // Nothing expires within the 1 s run, as lifetimes are 2 s, so both lists stay in birth order
    // and can be compared by index.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
    }
    ASSERT_FALSE(c.empty());
    EXPECT_NE(a.front().position, c.front().position);
}

TEST(ParticleSystem, RunsInGameTimeAndClonesItsSettings) {
    World world;
    GameObject& go = world.CreateObject("Glow");
    auto emitter = std::make_unique<ParticleSystem>(Sparks(4, 1.0f));
    emitter->playOnAwake = true;
    emitter->seed = 3;
    auto& p = static_cast<ParticleSystem&>(go.AddComponent(std::move(emitter)));
    EXPECT_TRUE(p.IsPlaying());
    ASSERT_EQ(p.GetParticles().size(), 4u);
    world.GetTime().SetTimeScale(0);
    // A zero time scale gives a zero delta, on which Simulate returns before ageing anything.
    world.Step(0.1);
    EXPECT_EQ(p.GetParticles().front().age, 0); // paused game time: nothing moves
    world.GetTime().SetTimeScale(1);
    world.Step(0.1);
    EXPECT_NEAR(p.GetParticles().front().age, 0.1f, 1e-5f);

    GameObject& copy = world.Instantiate(go);
    auto* clone = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->burstCount, 4);
    EXPECT_EQ(clone->seed, 3u);
    EXPECT_EQ(clone->GetParticles().size(), 4u); // its own burst on waking
}
