#include "TweenTestSupport.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <new>

// Counts heap allocations while `counting` is set. Replacing the global operator new is
// binary-wide; it only forwards to malloc, so other tests are unaffected.
namespace {
bool counting = false;
long allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// GCC sees the library's inlined `delete` meet our malloc-backed `new` and warns; they match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace {

class TweenAllocation : public testing_support::TweenFixture {
protected:
    long AllocationsDuring(const std::function<void()>& work) {
        allocations = 0;
        counting = true;
        work();
        counting = false;
        return allocations;
    }
};

TEST_F(TweenAllocation, RunningTweensDoesNotAllocate) {
    auto& image = object.AddComponent<testing_support::TestImage>();
    auto& group = object.AddComponent<testing_support::TestGroup>();
    float sink = 0;
    for (int i = 0; i < 50; ++i) {
        Transform& t = world.CreateObject("T" + std::to_string(i)).GetTransform();
        Tween::Move(t, {1, 2, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([] {});
        Tween::PunchScale(t, {0.2f, 0.2f, 0}, 0.2f).SetLoops(-1);
        Tween::LocalRotate(t, 720, 0.5f).SetLoops(-1).SetEase(Ease::OutElastic);
    }
    Tween::Fade(image, 0, 0.4f).SetLoops(-1, LoopType::Yoyo);
    Tween::Fade(group, 0, 0.4f).SetLoops(-1, LoopType::Yoyo).SetUnscaled(true);
    Tween::Value(0.0f, 1.0f, 0.25f, [&](float v) { sink += v; }).SetLoops(-1).SetEase(Ease::Flash, 3);
    manager.Advance(1.0f / 60, 1.0f / 60);

    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 120; ++i) {
                      manager.Advance(1.0f / 60, 1.0f / 60);
                  }
              }),
              0);
    EXPECT_EQ(manager.ActiveCount(), 153);
}

TEST_F(TweenAllocation, EndedTweensLeaveSlotsThatNewOnesReuse) {
    for (int i = 0; i < 100; ++i) {
        Tween::LocalMoveX(transform, 1, 0.1f);
    }
    for (int i = 0; i < 10; ++i) {
        manager.Advance(1.0f / 60, 1.0f / 60); // all end, slots go back to the pool
    }
    ASSERT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 100; ++i) {
                      Tween::LocalMoveX(transform, 0, 0.1f).SetEase(Ease::Linear);
                  }
                  for (int i = 0; i < 10; ++i) {
                      manager.Advance(1.0f / 60, 1.0f / 60);
                  }
              }),
              0);
}

// A manager has slots from the start: the first time this many tweens run at once (a busy stretch
// late in a match) costs nothing either.
TEST_F(TweenAllocation, AFreshManagerRunsManyTweensAtOnceWithoutAllocating) {
    for (const int atOnce : {1, 40, 100}) {
        SCOPED_TRACE(atOnce);
        World fresh;
        std::vector<Transform*> moved;
        for (int i = 0; i < atOnce; ++i) {
            moved.push_back(&fresh.CreateObject("T").GetTransform());
        }
        TweenManager& tweens = fresh.Service<TweenManager>();
        EXPECT_EQ(AllocationsDuring([&] {
                      for (Transform* t : moved) {
                          Tween::LocalMoveX(*t, 1, 0.1f);
                      }
                      for (int i = 0; i < 10; ++i) {
                          tweens.Advance(1.0f / 60, 1.0f / 60);
                      }
                  }),
                  0);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

// What a note hit starts: a counting value tween tied to a label, a punch, a completion. Once the
// pool has slots, starting them again costs nothing, std::function setters included.
TEST_F(TweenAllocation, StartingValueTweensWithSmallCallbacksDoesNotAllocate) {
    Handle<Transform> label(&transform);
    float shown = 0;
    int counted = 0;
    int completed = 0;
    auto hit = [&] {
        Tween::Value(0.0f, 100.0f, 0.1f,
                     [label, &shown](float v) {
                         if (label.Get()) {
                             shown = v;
                         }
                     })
            .SetTarget(transform)
            .OnComplete([&completed, label] { completed += label.Get() ? 1 : 0; });
        std::function<void(int)> plain = [&counted](int v) { counted = v; };
        Tween::Value(0, 5, 0.1f, plain);
        Tween::PunchScale(transform, {0.1f, 0.1f, 0}, 0.1f, 4, 0.5f);
    };
    for (int i = 0; i < 20; ++i) {
        hit();
    }
    for (int i = 0; i < 10; ++i) {
        manager.Advance(1.0f / 60, 1.0f / 60);
    }
    ASSERT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(completed, 20);
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 20; ++i) {
                      hit();
                      manager.Advance(1.0f / 60, 1.0f / 60);
                  }
                  for (int i = 0; i < 10; ++i) {
                      manager.Advance(1.0f / 60, 1.0f / 60);
                  }
              }),
              0);
    EXPECT_EQ(completed, 40);
    EXPECT_EQ(shown, 100.0f);
    EXPECT_EQ(counted, 5);
}

// Callbacks too large for the slot go to the heap; either way their captures are released when
// the tween ends, is killed or has its completion replaced.
TEST_F(TweenAllocation, CallbackCapturesAreReleasedWhateverTheirSize) {
    auto token = std::make_shared<int>(0);
    std::array<float, 32> big{};
    big[31] = 2;
    float seen = 0;
    Tween::Value(0.0f, 1.0f, 0.05f, [token, big, &seen](float v) { seen = v * big[31]; }).OnComplete([token] {
        ++*token;
    });
    TweenHandle killed =
        Tween::Value(0.0f, 1.0f, 5.0f, [token](float) {}).OnComplete([token, big] { (void)big; });
    TweenHandle replaced = Tween::LocalMoveX(transform, 1, 5.0f).OnComplete([token] {});
    replaced.OnComplete([] {});
    EXPECT_EQ(token.use_count(), 5); // the replaced completion's copy is gone
    for (int i = 0; i < 10; ++i) {
        manager.Advance(1.0f / 60, 1.0f / 60);
    }
    EXPECT_EQ(seen, 2.0f);
    EXPECT_EQ(*token, 1);
    killed.Kill();
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
