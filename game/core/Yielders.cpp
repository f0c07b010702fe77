#include "game/core/Yielders.h"

#include "engine/base/Assert.h"

#include <cmath>
#include <unordered_map>

namespace game {
namespace {

// Node-based, so references handed out stay valid as the cache grows.
std::unordered_map<float, engine::WaitForSeconds>& Cache() {
    static std::unordered_map<float, engine::WaitForSeconds> cache;
    return cache;
}

// Round half to even, independent of the floating-point rounding mode.
double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1;
    }
    if (fraction < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace

float Yielders::Key(float seconds) {
    ENGINE_ASSERT(std::isfinite(seconds), "a wait needs a finite number of seconds");
    return static_cast<float>(RoundHalfToEven(static_cast<double>(seconds) * 100.0) / 100.0);
}

const engine::WaitForSeconds& Yielders::Get(float seconds) {
    const float key = Key(seconds);
    return Cache().try_emplace(key, key).first->second;
}

std::size_t Yielders::Count() {
    return Cache().size();
}

} // namespace game
