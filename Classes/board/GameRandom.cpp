// SPDX-License-Identifier: MIT
#include "board/GameRandom.h"

#include <cstdlib>

float GameRandom::unit() {
    const float x = static_cast<float>(lrand48());
    return x * 0x1p-31f;
}

void GameRandom::startFrom(long seed) { srand48(seed); }

int GameRandom::index(int n) {
    // A draw over an empty range would divide by zero; callers with nothing to pick get 0.
    if (n <= 0) return 0;
    const int i = static_cast<int>(unit() * static_cast<float>(n));
    return i % n;
}
