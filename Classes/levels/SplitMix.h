// SPDX-License-Identifier: MIT
#pragma once
// The level generator's own random source: a SplitMix64 sequence, the same numbers on every platform and run.

#include <cstdint>

namespace levels {

/// A small deterministic generator, integers only; the game's own draws (lrand48) are never touched by it.
class SplitMix {
public:
    /// Starts the sequence at a seed.
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    /// The next 64-bit value.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// An integer in [0, n); 0 when n is not positive.
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint64_t>(n)) : 0; }
    /// The top 53 bits of the next value: a draw in [0, 2^53) that a Chance is tested against.
    uint64_t draw53() { return next() >> 11; }

private:
    uint64_t state_;
};

}  // namespace levels
