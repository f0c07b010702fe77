/*
 * Builds a repeatable load for timing frames: moving objects in small parent groups, sleeping
 * routines and endless scale tweens. The components add to one shared counter held by reference,
 * so it must outlive them.
 */
#include "engine/app/BusyWorld.h"

#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {
namespace {

class Drifter final : public Component {
public:
    Drifter(std::int64_t& work_, float phase_) : work(work_), phase(phase_) {}

protected:
    void Update() override {
        const double t = GetWorld().GetTime().GameTime() + phase;
        Transform& transform = GetTransform();
        transform.SetLocalPosition({static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)), 0});
        transform.SetLocalRotation(static_cast<float>(t * 10));
        // Reading the position back after both local writes makes the counter depend on this
        // frame's transform.
        work += transform.Position().x > 0 ? 1 : 2;
    }

private:
    std::int64_t& work;
    float phase;
};

class Waker final : public Component {
public:
    Waker(std::int64_t& work_, int routines_) : work(work_), routines(routines_) {}

protected:
    void Start() override {
        for (int i = 0; i < routines; ++i) {
            // Intervals from 0.5 s to about 2 s: each routine sleeps many frames between wakes.
            StartRoutine(Sleep(0.5f + 0.0075f * static_cast<float>(i)));
        }
    }

private:
    Routine Sleep(float interval) {
        for (;;) {
            co_await WaitForSeconds(interval);
            ++work;
        }
    }

    std::int64_t& work;
    int routines;
};

} // namespace

BusyWorld::BusyWorld(int objects, int routines, int tweens) {
    Transform* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Every fourth object is a root and the next three are its direct children: 1, 2 and 3
        // hang under 0, then 4 starts a new group.
        GameObject& go = world.CreateObject("Busy" + std::to_string(i), i % 4 == 0 ? nullptr : parent);
        go.AddComponent<Drifter>(work, static_cast<float>(i) * 0.01f);
        if (i % 4 == 0) {
            parent = &go.GetTransform();
        }
        if (i < tweens) {
            // Endless yoyo loops keep the tween load constant, and the durations differ by 1 ms
            // per object. At most one tween is made per object, however many are requested.
            Tween::Scale(go.GetTransform(), 1.5f, 0.4f + 0.001f * static_cast<float>(i))
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
    world.CreateObject("Routines").AddComponent<Waker>(work, routines);
    world.Step(1.0 / 60); // Start runs here, so every measured frame is a steady one
}

} // namespace engine
