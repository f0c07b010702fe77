/*
 * Checks the object pool together with two components that depend on reuse, one that ends an
 * object after a time and one that clears its trails. Each test builds its own world and an
 * inactive template, spawns clones through SimplePool and looks at identity, queue length and how
 * often a clone was enabled. The pools themselves outlive the test's world, so the counts rely on
 * a new template getting a pool of its own. Time passes only when a test steps the world, which is
 * also when requested destruction is carried out.
 */
#include "game/core/SimplePool.h"
#include "game/core/AutoDestroy.h"
#include "game/core/FixTrailEffect.h"
#include "game/core/PoolMember.h"

#include "engine/object/World.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;
using engine::GameObject;
using engine::Handle;

namespace {

constexpr double frame = 1.0 / 60;

// Counts how often its object is switched on. That tells a fresh clone, at 1 after an active
// spawn, from a reused one, which has a higher count.
class Marker : public engine::Cloneable<Marker> {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

struct PoolFixture : testing::Test {
    engine::World world;
    engine::Scene& scene = world.CreateScene("Gameplay", 1);
    // Templates are kept inactive, as content templates are.
    GameObject& prefab = MakeTemplate("Note");

    GameObject& MakeTemplate(const char* name) {
        GameObject& go = world.CreateObject(name);
        // Switched off before the marker is added, so the template's own count stays 0 and its
        // clones start from 0.
        go.SetActive(false);
        go.AddComponent<Marker>();
        return go;
    }
    GameObject& Spawn() { return SimplePool::Spawn(prefab); }
    // Valid only after the first spawn from the template: until then Find returns null.
    Pool& ThePool() { return *SimplePool::Find(prefab); }
    void RunFor(double seconds) {
        // The margin absorbs rounding in the running sum, so 0.45 s is 27 steps and 0.1 s is 6.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            world.Step(frame);
        }
    }
};

} // namespace

TEST_F(PoolFixture, SpawnClonesTheTemplateWhereAndHowAsked) {
    EXPECT_EQ(SimplePool::Find(prefab), nullptr);
    GameObject& a = SimplePool::Spawn(prefab, {1, 2, 0}, 90, true);
    EXPECT_NE(&a, &prefab);
    EXPECT_EQ(a.name, "Note");
    EXPECT_TRUE(a.IsActiveSelf());
    EXPECT_EQ(a.GetTransform().Position(), engine::Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(a.GetTransform().Rotation(), 90);
    ASSERT_NE(a.GetComponent<PoolMember>(), nullptr);
    EXPECT_EQ(a.GetComponent<PoolMember>()->myPool, SimplePool::Find(prefab));
    EXPECT_EQ(prefab.GetComponent<PoolMember>(), nullptr); // the template is not marked

    GameObject& hidden = SimplePool::Spawn(prefab, {}, 0, false);
    EXPECT_FALSE(hidden.IsActiveSelf());
    // The clone of an inactive template was never switched on, so asking for an inactive instance
    // must not enable it even briefly.
    EXPECT_EQ(hidden.GetComponent<Marker>()->enables, 0);
}

TEST_F(PoolFixture, ComponentSpawnReturnsTheClonesComponentAtTheOrigin) {
    // The template is moved away from the origin to show that the default position is used rather
    // than the template's own.
    prefab.GetTransform().SetPosition({5, 5, 0});
    Marker* clone = SimplePool::Spawn(*prefab.GetComponent<Marker>());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, prefab.GetComponent<Marker>());
    EXPECT_EQ(clone->GetTransform().Position(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(clone->GetGameObject().IsActiveSelf());
    EXPECT_EQ(clone->enables, 1);
}

TEST_F(PoolFixture, ReusesInTheOrderOfReturn) {
    GameObject& a = Spawn();
    GameObject& b = Spawn();
    GameObject& c = Spawn();
    // The queue starts with 3 places. Counting the fourth instance doubles it to 6 at this point,
    // before anything has been returned.
    GameObject& d = Spawn(); // more than the initial capacity of the queue
    SimplePool::Despawn(&b);
    SimplePool::Despawn(&d);
    SimplePool::Despawn(&a);
    SimplePool::Despawn(&c);
    EXPECT_FALSE(b.IsActiveSelf());
    EXPECT_EQ(ThePool().QueuedCount(), 4u);
    EXPECT_EQ(&Spawn(), &b);
    EXPECT_EQ(&Spawn(), &d);
    // With b and d taken, a and c are still waiting, so b now goes behind them and comes out
    // third.
    SimplePool::Despawn(&b);
    EXPECT_EQ(&Spawn(), &a);
    EXPECT_EQ(&Spawn(), &c);
    EXPECT_EQ(&Spawn(), &b);
    GameObject& fresh = Spawn();
    for (GameObject* old : {&a, &b, &c, &d}) {
        EXPECT_NE(&fresh, old);
    }
    // The three are its first spawn and the two reuses above; d, by comparison, has been enabled
    // twice.
    EXPECT_EQ(b.GetComponent<Marker>()->enables, 3); // enabled again on every reuse
}

TEST_F(PoolFixture, WarmingMakesTheInstancesBeforeTheyAreNeededAndCountsThoseWaiting) {
    GameObject& out = Spawn(); // still in play while the pool is warmed
    SimplePool::Despawn(Spawn());
    SimplePool::Warm(prefab, 3); // one is waiting already: two more are made
    EXPECT_EQ(ThePool().QueuedCount(), 3u);
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 3; ++i) {
        GameObject& go = Spawn();
        EXPECT_NE(&go, &out);
        for (GameObject* earlier : spawned) {
            EXPECT_NE(&go, earlier);
        }
        spawned.push_back(&go);
        // Oldest first: the one given back before warming (spawned, warmed, now), then the two
        // warming made (warmed, now).
        EXPECT_EQ(go.GetComponent<Marker>()->enables, i == 0 ? 3 : 2) << i;
        EXPECT_TRUE(go.IsActiveSelf());
    }
    EXPECT_EQ(ThePool().QueuedCount(), 0u);
    // Only once those are out does the pool clone again.
    GameObject& fresh = Spawn();
    EXPECT_EQ(fresh.GetComponent<Marker>()->enables, 1);
    // A count of zero leaves both loops of Warm without a turn, so nothing is spawned or queued.
    SimplePool::Warm(prefab, 0); // nothing to do
    EXPECT_EQ(ThePool().QueuedCount(), 0u);
}

TEST_F(PoolFixture, DespawningTwiceQueuesOnce) {
    GameObject& a = Spawn();
    SimplePool::Despawn(&a);
    // The object is inactive by now, and Pool::Despawn returns at that check before it looks at
    // the queue.
    SimplePool::Despawn(&a);
    EXPECT_EQ(ThePool().QueuedCount(), 1u);
    EXPECT_EQ(&Spawn(), &a);
    // The queue is empty after the first spawn, so this one has to clone.
    EXPECT_NE(&Spawn(), &a);
}

// An instance its owner switches on again while it waits, then gives back again, is still one
// waiting instance: queued twice, two spawns would hand out the same object.
TEST_F(PoolFixture, AnInstanceSwitchedOnWhileQueuedIsQueuedOnce) {
    GameObject& a = Spawn();
    SimplePool::Despawn(&a);
    for (int i = 0; i < 5; ++i) {
        // Being active again gets the object past the inactive check, so here it is the search
        // through the queue that prevents a second entry.
        a.SetActive(true);
        SimplePool::Despawn(&a);
    }
    EXPECT_EQ(ThePool().QueuedCount(), 1u);
    GameObject& first = Spawn();
    GameObject& second = Spawn();
    EXPECT_EQ(&first, &a);
    EXPECT_NE(&second, &a);
}

TEST_F(PoolFixture, DestroyedQueuedInstancesAreSkipped) {
    GameObject& a = Spawn();
    GameObject& b = Spawn();
    GameObject& c = Spawn();
    // A handle is kept because the reference to a must not be used once the step below has
    // destroyed it.
    const Handle<GameObject> first(a);
    SimplePool::Despawn(&a);
    SimplePool::Despawn(&b);
    SimplePool::Despawn(&c);
    world.Destroy(a);
    world.Step(frame);
    ASSERT_FALSE(first.IsValid());
    world.Destroy(b); // requested, not yet carried out: skipped as well
    // This single spawn takes all three entries out: a no longer resolves, b is marked for
    // destruction, and c is the first one fit for use. That is why the queue is empty afterwards.
    EXPECT_EQ(&Spawn(), &c);
    EXPECT_EQ(ThePool().QueuedCount(), 0u);
    GameObject& fresh = Spawn();
    EXPECT_NE(&fresh, &b);
    EXPECT_TRUE(fresh.IsActiveSelf());
}

TEST_F(PoolFixture, DespawningWhatNoPoolMadeDestroysIt) {
    GameObject& plain = world.CreateObject("Plain");
    const Handle<GameObject> handle(plain);
    SimplePool::Despawn(&plain);
    // Destruction is only requested here, so the object can still be asked; the handle turns
    // invalid with the next step.
    EXPECT_TRUE(plain.IsBeingDestroyed());
    world.Step(frame);
    EXPECT_FALSE(handle.IsValid());
    // The handle overload resolves the handle first and hands the result to the pointer version,
    // which ignores a missing object.
    SimplePool::Despawn(handle); // gone: ignored
    SimplePool::Despawn(static_cast<GameObject*>(nullptr));
}

TEST_F(PoolFixture, PoolsAreKeptPerTemplate) {
    GameObject& other = MakeTemplate("Effect");
    GameObject& note = Spawn();
    SimplePool::Despawn(&note);
    GameObject& effect = SimplePool::Spawn(other);
    EXPECT_NE(&effect, &note);
    EXPECT_EQ(effect.name, "Effect");
    // The returned note is still waiting, so the spawn from the other template did not draw on
    // this queue.
    EXPECT_EQ(ThePool().QueuedCount(), 1u);
}

// ---------------------------------------------------------------- AutoDestroy

class AutoDestroyByType : public PoolFixture, public testing::WithParamInterface<TYPE_DESTROY> {
protected:
    void SetUp() override {
        // Added to the template before the first spawn, so the clones carry the same time and
        // type.
        auto& autoDestroy = prefab.AddComponent<AutoDestroy>();
        autoDestroy.timeOut = 0.5f;
        autoDestroy.typeDestroy = GetParam();
    }
    // How the object ended, as each type should leave it.
    void ExpectDisposed(const Handle<GameObject>& object) {
        switch (GetParam()) {
        case TYPE_DESTROY::DISABLE:
            ASSERT_TRUE(object.IsValid());
            EXPECT_FALSE(object->IsActiveSelf());
            // Switched off but not given back: the pool still counts the instance as its own, yet
            // has nothing waiting.
            EXPECT_EQ(ThePool().QueuedCount(), 0u);
            break;
        case TYPE_DESTROY::DESPAWN:
            ASSERT_TRUE(object.IsValid());
            EXPECT_FALSE(object->IsActiveSelf());
            EXPECT_EQ(ThePool().QueuedCount(), 1u);
            break;
        case TYPE_DESTROY::DESTROY:
            // The request is carried out by a step, so the handle is checked only after one more
            // frame.
            world.Step(frame);
            EXPECT_FALSE(object.IsValid());
            break;
        }
    }
};

TEST_P(AutoDestroyByType, EndsOnceItsTimeIsOut) {
    const Handle<GameObject> object(Spawn());
    // 27 frames stay below the 0.5 s limit, and the 6 that follow reach 33 frames, or 0.55 s.
    RunFor(0.45);
    EXPECT_TRUE(object->IsActiveSelf());
    RunFor(0.1);
    ExpectDisposed(object);
}

TEST_P(AutoDestroyByType, DisabledEarlyEndsAtOnce) {
    const Handle<GameObject> object(Spawn());
    RunFor(0.1);
    // Disables the component and not the object, 6 frames in and well before its time is out, so
    // the ending can come only from the disabling.
    object->GetComponent<AutoDestroy>()->SetEnabled(false);
    if (GetParam() == TYPE_DESTROY::DESTROY) {
        // Checked before ExpectDisposed steps the world, to show that destruction was requested at
        // once and not on a later frame.
        EXPECT_TRUE(object->IsBeingDestroyed());
    }
    ExpectDisposed(object);
}

INSTANTIATE_TEST_SUITE_P(Types, AutoDestroyByType,
                         testing::Values(TYPE_DESTROY::DISABLE, TYPE_DESTROY::DESPAWN, TYPE_DESTROY::DESTROY),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(PoolFixture, DespawnedAutoDestroyCountsItsTimeAgainWhenReused) {
    auto& autoDestroy = prefab.AddComponent<AutoDestroy>();
    // The time is left at its default, which the steps below place between 0.45 and 0.55 s.
    autoDestroy.typeDestroy = TYPE_DESTROY::DESPAWN;
    GameObject& object = Spawn();
    RunFor(0.6);
    ASSERT_FALSE(object.IsActiveSelf());
    EXPECT_EQ(&Spawn(), &object);
    // Had the time of the first use been carried over, the object would already be off after these
    // 27 frames.
    RunFor(0.45);
    EXPECT_TRUE(object.IsActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(object.IsActiveSelf());
    EXPECT_EQ(ThePool().QueuedCount(), 1u);
}

// ---------------------------------------------------------------- FixTrailEffect

TEST_F(PoolFixture, ReusedObjectStartsWithoutItsOldTrail) {
    // The ribbon is a child of the template, so cloning the template copies it along with its
    // trail.
    GameObject& ribbon = world.CreateObject("Ribbon", &prefab.GetTransform());
    auto& trail = ribbon.AddComponent<engine::TrailRenderer>();
    trail.time = 10;
    prefab.AddComponent<FixTrailEffect>().trails.push_back(&trail);

    GameObject& bullet = Spawn();
    auto* fix = bullet.GetComponent<FixTrailEffect>();
    // An assertion, since the next line reads the first entry.
    ASSERT_EQ(fix->trails.size(), 1u);
    engine::TrailRenderer* cloneTrail = fix->trails[0].Get();
    ASSERT_NE(cloneTrail, nullptr);
    EXPECT_NE(cloneTrail, &trail); // points at the clone's own trail
    EXPECT_EQ(&cloneTrail->GetGameObject().GetTransform().Parent()->GetGameObject(), &bullet);

    for (int i = 0; i < 5; ++i) {
        // The object moves between frames, so that the trail has new positions to record.
        bullet.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        world.Step(frame);
    }
    ASSERT_GE(cloneTrail->Points().size(), 5u);
    SimplePool::Despawn(&bullet);
    // No frame is stepped after the despawn, so the points must have been cleared by the despawn
    // itself and not by age or by the next spawn.
    EXPECT_TRUE(cloneTrail->Points().empty());
}
