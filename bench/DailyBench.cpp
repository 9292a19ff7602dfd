// SPDX-License-Identifier: MIT
// The daily puzzle: a date's whole puzzle (its tries, each generated and played by the bot on the board model),
// one try's bot game alone, and the hardest weekday's.
#include "levels/BoardBot.h"
#include "levels/DailyPuzzle.h"
#include "levels/LevelGenerator.h"
#include "persistence/CalendarDate.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// A year of dates from 2027-01-01, one per iteration in turn, so the figure is a year's mean.
void BM_DailyPuzzleOfADate(benchmark::State& state) {
    const int64_t first = CalendarDate{2027, 1, 1}.dayNumber();
    int64_t i = 0;
    for (auto _ : state) {
        const levels::DailyPuzzle p = levels::dailyPuzzle(CalendarDate::fromDayNumber(first + i++ % 365));
        benchmark::DoNotOptimize(p.bytes.data());
    }
}
BENCHMARK(BM_DailyPuzzleOfADate)->Unit(benchmark::kMillisecond);

// Sunday's field (the hardest of the week), generated once; the bot's game on it from its draw seed.
void BM_BoardBotGameOnASundayField(benchmark::State& state) {
    const CalendarDate sunday{2027, 1, 3};
    const levels::LevelRecipe recipe = levels::dailyRecipe(sunday, 0);
    const levels::GeneratedLevel level = levels::generateLevel(recipe);
    for (auto _ : state) {
        const levels::BoardGame game = levels::playOnBoard(level.grid, level.shots, 1);
        benchmark::DoNotOptimize(game.shotsUsed);
    }
}
BENCHMARK(BM_BoardBotGameOnASundayField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
