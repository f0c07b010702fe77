/*
 * Tests the sweep in Physics2D on crowded random fields and checks that its steps do not allocate.
 * The first test moves and toggles boxes for 40 frames and compares what each active object heard
 * through its trigger hooks with a plain check of all pairs. The other two warm the physics up,
 * start an AllocationCounter and call Physics2D::Step directly, so that only the contact work is
 * counted. Seeds are fixed, so a failure repeats.
 */
#include "engine/base/tests/AllocationCounter.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Keeps the set of objects its own object currently touches, as the reports tell it.
class Touching : public Component {
public:
    // Holding objects rather than colliders works because each object in Field has one collider.
    // With two on the other object, the second begin would fail the insert check.
    std::set<const GameObject*> others;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        EXPECT_TRUE(others.insert(&other.GetGameObject()).second) << "begin reported twice";
    }
    void OnTriggerExit2D(Collider2D& other) override {
        EXPECT_EQ(others.erase(&other.GetGameObject()), 1u) << "end without a begin";
    }
};

// Counts the begins and ends reported to it (without allocating, unlike Touching's set).
class TouchCount : public Component {
public:
    int begun = 0;
    int ended = 0;

protected:
    void OnTriggerEnter2D(Collider2D&) override { ++begun; }
    void OnTriggerExit2D(Collider2D&) override { ++ended; }
};

// Wanders by a random step every fixed step, inside a field the size of a portrait screen.
class Wander : public Component {
public:
    explicit Wander(unsigned seed) : rng(seed) {}

protected:
    void FixedUpdate() override {
        std::uniform_real_distribution<float> step(-0.3f, 0.3f);
        Vector3 p = GetTransform().Position();
        // Clamping keeps the boxes crowded together, so contacts go on beginning and ending
        // instead of thinning out.
        p.x = std::clamp(p.x + step(rng), -3.0f, 3.0f);
        p.y = std::clamp(p.y + step(rng), -5.0f, 5.0f);
        GetTransform().SetPosition(p);
    }

private:
    std::mt19937 rng;
};

// Owns the world and keeps raw pointers to its objects, which are valid only while those objects
// exist. Layers 0 to 3 are dealt at random, so the tests can forbid some pairs of them.
struct Field {
    World world;
    std::vector<GameObject*> objects;

    Field(int count, unsigned seed, bool wander) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(-3, 3), y(-5, 5), size(0.1f, 0.8f);
        std::uniform_int_distribution<int> layer(0, 3);
        for (int i = 0; i < count; ++i) {
            GameObject& go = world.CreateObject("O" + std::to_string(i));
            go.GetTransform().SetPosition({x(rng), y(rng), 0});
            go.layer = layer(rng);
            auto& box = go.AddComponent<BoxCollider2D>();
            box.size = {size(rng), size(rng)};
            go.AddComponent<Touching>();
            if (wander) {
                go.AddComponent<Wander>(seed + static_cast<unsigned>(i));
            }
            objects.push_back(&go);
        }
    }
};

} // namespace

TEST(Physics2DSweep, ReportedContactsMatchEveryPairCheckedByHand) {
    Layers::Reset();
    // One forbidden pair of different layers and one layer that does not meet itself, so both
    // kinds of mask entry are exercised.
    Layers::SetCollision(1, 2, false);
    Layers::SetCollision(3, 3, false);
    Field field(150, 7, true);
    int disabledAt = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Now and then switch colliders off and on, as a pool of notes does.
        GameObject& toggled = *field.objects[static_cast<std::size_t>(disabledAt)];
        toggled.SetActive(!toggled.IsActiveSelf());
        // 13 and 150 share no factor, so the 40 frames pick 40 different objects.
        disabledAt = (disabledAt + 13) % 150;

        field.world.Step(0.02);
        for (GameObject* a : field.objects) {
            std::set<const GameObject*> expected;
            // An inactive object is left out because Tell delivers nothing to it: its set still
            // holds what it touched when it was switched off.
            if (a->IsActiveInHierarchy()) {
                for (GameObject* b : field.objects) {
                    if (b != a && b->IsActiveInHierarchy() && Layers::GetCollision(a->layer, b->layer) &&
                        a->GetComponent<BoxCollider2D>()->WorldBounds().Overlaps(
                            b->GetComponent<BoxCollider2D>()->WorldBounds())) {
                        expected.insert(b);
                    }
                }
                // Positions move in FixedUpdate before the contacts are found, so they match.
                ASSERT_EQ(a->GetComponent<Touching>()->others, expected) << a->name << " at frame " << frame;
            }
        }
    }
    Layers::Reset();
}

// Colliders that have never touched (notes falling towards the target) meet for the first time,
// in pairs, after many quiet steps: the contacts and their reports take no allocation.
TEST(Physics2DSweep, FirstTouchesAfterQuietStepsAllocateNothing) {
    Layers::Reset();
    // The step lists are reserved as colliders register, so the counts cover a small, a middling
    // and a larger list: 2, 8 and 50 colliders.
    for (const int pairCount : {1, 4, 25}) {
        SCOPED_TRACE(pairCount);
        World world;
        auto& physics = world.Service<Physics2D>();
        std::vector<GameObject*> movers;
        for (int i = 0; i < pairCount; ++i) {
            // Rows lie 2 units apart, so each mover meets only the target in its own row and the
            // contact count equals pairCount.
            const float y = static_cast<float>(i) * 2;
            GameObject& still = world.CreateObject("Target");
            still.GetTransform().SetPosition({0, y, 0});
            still.AddComponent<BoxCollider2D>().isTrigger = true;
            still.AddComponent<TouchCount>();
            GameObject& mover = world.CreateObject("Note");
            mover.GetTransform().SetPosition({10, y, 0});
            mover.AddComponent<BoxCollider2D>();
            mover.AddComponent<TouchCount>();
            movers.push_back(&mover);
        }
        for (int i = 0; i < 30; ++i) {
            world.Step(0.02);
        }
        ASSERT_EQ(physics.ContactCount(), 0u);
        // Starts after the set-up and the quiet steps, whose allocations do not matter here.
        // TouchCount listens instead of Touching because inserting into a set would allocate.
        AllocationCounter counter;
        for (GameObject* mover : movers) {
            mover->GetTransform().SetPosition({0, mover->GetTransform().Position().y, 0});
        }
        physics.Step();
        EXPECT_EQ(physics.ContactCount(), static_cast<std::size_t>(pairCount));
        for (GameObject* mover : movers) {
            mover->GetTransform().SetPosition({10, mover->GetTransform().Position().y, 0});
        }
        // The ends are tested as well as the begins: each pair leaves one more report and the
        // contact list empties.
        physics.Step();
        EXPECT_EQ(physics.ContactCount(), 0u);
        EXPECT_EQ(counter.Count(), 0u);
        for (GameObject* mover : movers) {
            EXPECT_EQ(mover->GetComponent<TouchCount>()->begun, 1);
            EXPECT_EQ(mover->GetComponent<TouchCount>()->ended, 1);
        }
    }
}

TEST(Physics2DSweep, SteadyStepsAllocateNothing) {
    Layers::Reset();
    Field field(200, 3, false);
    auto& physics = field.world.Service<Physics2D>();
    // The first steps report the begins, which fill the Touching sets and so allocate. After that
    // nothing moves, the same pairs are kept and no hook runs.
    for (int i = 0; i < 3; ++i) {
        field.world.Step(0.02);
    }
    ASSERT_GT(physics.ContactCount(), 0u);
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        physics.Step();
    }
    EXPECT_EQ(counter.Count(), 0u);
}
