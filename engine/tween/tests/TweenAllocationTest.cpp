#include "TweenTestSupport.h"

#include <cstdlib>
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

} // namespace
