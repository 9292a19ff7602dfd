// SPDX-License-Identifier: MIT
#pragma once
// Every random draw of the game, from the C library's 48-bit generator (seeded by the game only for a daily puzzle).

/// The game's draws; tests make them repeatable with srand48.
class GameRandom {
public:
    /// lrand48() x 2^-31 in single precision: in [0, 1], 1 only when the float rounds up.
    static float unit();
    /// (int)(unit() x n) mod n: an index in [0, n); 0 when n is not positive.
    static int index(int n);
    /// Seeds the generator (srand48): every attempt of a daily puzzle starts from the day's seed.
    static void startFrom(long seed);
};
