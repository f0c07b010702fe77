#pragma once

#include <cstdint>

namespace artgen {

/// SplitMix64: a tiny generator whose sequence is fixed by its seed on every platform, unlike
/// the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    /// Uniform integer in [0, n).
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    /// A generator for a named part, so adding content elsewhere does not shift this part's values.
    Rng Fork(std::uint64_t salt) const { return Rng(state ^ (salt * 0x2545f4914f6cdd1dull)); }

private:
    std::uint64_t state;
};

/// FNV-1a of a name, to fork generators by name.
inline std::uint64_t NameHash(const char* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (; *s; ++s) {
        h = (h ^ std::uint8_t(*s)) * 1099511628211ull;
    }
    return h;
}

} // namespace artgen
