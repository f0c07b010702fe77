#pragma once

#include <cstdint>

namespace songgen {

/// A small deterministic generator (splitmix64), so the generated content is the same on every
/// standard library; every draw below is defined here, never by <random> distributions.
class Rng {
public:
    /// Seeded with `seed`; equal seeds give equal sequences.
    explicit Rng(std::uint64_t seed) : state(seed) {}

    /// The next 64 random bits.
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A number in [0, 1) with 53 random bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// An integer in [lo, hi] (inclusive); lo when hi < lo.
    int Range(int lo, int hi) {
        if (hi <= lo) {
            return lo;
        }
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
        return lo + static_cast<int>(Next() % span);
    }
    /// True with probability `p`.
    bool Chance(double p) { return Unit() < p; }
    /// A child generator for one named part, so adding draws in one part leaves the others alone.
    Rng Fork(std::uint64_t salt) { return Rng(Next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    std::uint64_t state;
};

} // namespace songgen
