// SPDX-License-Identifier: MIT
#pragma once
// Every random draw of the game, from the C library's 48-bit generator (never seeded by the game).

/// The game's draws; tests make them repeatable with srand48.
class GameRandom {
public:
    /// lrand48() x 2^-31 in single precision: in [0, 1], 1 only when the float rounds up.
    static float unit();
    /// (int)(unit() x n) mod n: an index in [0, n); 0 when n is not positive.
    static int index(int n);
};
