// SPDX-License-Identifier: MIT
// In-process start-up cost: a headless run of the desktop runner to its first frame (launch, view, one frame,
// shutdown), for the empty application and the demo. The window start-up is measured by bench/startup.sh.

#include "desktop/DesktopProgram.h"

#include <benchmark/benchmark.h>

namespace {

void runOnce(std::unique_ptr<ov::Application> (*make)()) {
    ov::RunOptions options;
    options.headless = true;
    options.frames = 1;
    auto app = make();
    ov::DesktopRunner runner(options);
    benchmark::DoNotOptimize(runner.run(*app));
}

void BM_HeadlessStartEmpty(benchmark::State& state) {
    for (auto _ : state) runOnce(&ov::makeEmptyApplication);
}
BENCHMARK(BM_HeadlessStartEmpty)->Unit(benchmark::kMillisecond);

void BM_HeadlessStartDemo(benchmark::State& state) {
    for (auto _ : state) runOnce(&ov::makeDemoApplication);
}
BENCHMARK(BM_HeadlessStartDemo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
