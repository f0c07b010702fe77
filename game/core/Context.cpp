#include "game/core/Context.h"

#include "engine/object/Component.h"
#include "game/core/Yielders.h"

namespace game {
namespace {

// Parameters by value: the routine outlives the call that starts it. The wait lives in the cache.
engine::Routine WaitThenCall(const engine::WaitForSeconds& wait, std::function<void()> callback) {
    co_await wait;
    callback();
}

} // namespace

engine::RoutineId Context::IECallback(engine::Component& owner, float delay, std::function<void()> callback) {
    return owner.StartRoutine(WaitThenCall(Yielders::Get(delay), std::move(callback)));
}

} // namespace game
