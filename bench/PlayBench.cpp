// SPDX-License-Identifier: MIT
// One aim and one shot: the path with three wall bounces into a full field, and the resolution of a shot that
// bursts a large cluster and drops a large hanging block.
#include "PlayField.h"

#include <benchmark/benchmark.h>

namespace {

// The tests' bare field, with the real art loaded.
struct Screen : orbveil_test::PlayField {
    Screen() : PlayField(true) {}
};

constexpr int kFieldRows = 30;

void BM_CalculatePathThreeBouncesIntoAFullField(benchmark::State& state) {
    Screen s;
    PlayLayer* pl = s.layer.get();
    for (int r = 0; r < kFieldRows; ++r)
        for (int c = 0; c < MAX_COLS; ++c) s.put(r, c, static_cast<BUBBLE_TYPE>((r + c) % 7 + 1));
    // The bar where a scroll leaves a tall field: its lowest row's centre at H/2 - 122.
    const float lowestRowY = pl->rowScreenY(kFieldRows - 1);
    pl->bar->setPositionY(pl->bar->getPositionY() + (pl->visibleSize.height * 0.5f - 122) - lowestRowY);
    // A shallow aim to the left that meets the walls three times before the field.
    const ov::Vec2 cannon(360, pl->visibleSize.height * 0.5f - 427);
    ov::Vec2 aim;
    bool found = false;
    for (float dy = 92; dy < 400 && !found; dy += 0.5f) {
        aim = cannon + ov::Vec2(-700, dy);
        pl->calculatePath(aim);
        int bounces = 0;
        for (const MyPathPoint& p : pl->pathPoints) bounces += p.type == PT_BORDER;
        found = bounces == 3 && !pl->collisionRowCol.invalid;
    }
    if (!found) {
        state.SkipWithError("no aim with three bounces into the field");
        return;
    }
    size_t points = 0;
    for (auto _ : state) {
        pl->calculatePath(aim);
        points = pl->pathPoints.size();
        benchmark::DoNotOptimize(pl->pathPoints.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_CalculatePathThreeBouncesIntoAFullField)->Unit(benchmark::kMicrosecond);

// Rows 1 to 20 one colour (220 bubbles) under a top row holding the candy; rows 21 to 40 (columns 1 to 10, 200
// bubbles) hang only from that block. The shot of the block's colour lands at (21, 0).
void layOutClusterAndBlock(Screen& s) {
    s.put(0, 0, B_1, true);
    for (int c = 1; c < MAX_COLS; ++c) s.put(0, c, B_1);
    for (int r = 1; r <= 20; ++r)
        for (int c = 0; c < MAX_COLS; ++c) s.put(r, c, B_3);
    for (int r = 21; r <= 40; ++r)
        for (int c = 1; c < MAX_COLS; ++c) s.put(r, c, static_cast<BUBBLE_TYPE>(r % 2 == 0 ? B_2 : B_4));
    PlayLayer* pl = s.layer.get();
    pl->highestRow = 0;
    Bubble* shot = Bubble::create(B_3);
    shot->setPosition(BubbleManager::getPositionByRowCol(RowCol(21, 0)));
    pl->bar->addChild(shot);
    pl->shootingBubble = shot;
    pl->collisionRowCol = RowCol(20, 0);
    pl->gameState = GS_FLYING;
    pl->bulletNumber = 10;
    pl->cannon->generateWaitBubble();
}

void BM_ShotBurstsALargeClusterAndDropsALargeBlock(benchmark::State& state) {
    Screen s;
    PlayLayer* pl = s.layer.get();
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.clear();
        layOutClusterAndBlock(s);
        state.ResumeTiming();
        pl->handleCollision();
        state.PauseTiming();
        left = 0;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) left += pl->board[r][c] != nullptr;
        state.ResumeTiming();
    }
    // Only the top row stays: the block burst (221 with the shot) and everything under it fell (200).
    if (left != MAX_COLS) state.SkipWithError("the field after the shot is not the top row alone");
}
BENCHMARK(BM_ShotBurstsALargeClusterAndDropsALargeBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
