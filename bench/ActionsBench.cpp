// SPDX-License-Identifier: MIT
// Frame cost of the scene graph with many nodes each running a repeating sequence of actions.

#include "actions/Action.h"
#include "harness/Harness.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Frame2000NodesRepeatingSequence(benchmark::State& state) {
    ov::Harness h;
    auto* scene = ov::Scene::create();
    for (int i = 0; i < 2000; ++i) {
        auto* n = ov::Node::create();
        n->setPosition(static_cast<float>(i % 720), static_cast<float>(i / 720 * 61));
        n->runAction(ov::RepeatForever::create(ov::Sequence::create(
            ov::MoveBy::create(0.5f, {10, 0}), ov::ScaleTo::create(0.25f, 1.2f), ov::FadeTo::create(0.25f, 128),
            ov::MoveBy::create(0.5f, {-10, 0}), ov::ScaleTo::create(0.25f, 1.0f), ov::FadeTo::create(0.25f, 255))));
        scene->addChild(n);
    }
    ov::Director::instance().runScene(scene);
    h.stepFrames(1);
    // One iteration is one frame; each repetition steps 600 of them.
    for (auto _ : state) h.stepFrames(1);
}
BENCHMARK(BM_Frame2000NodesRepeatingSequence)
    ->Iterations(600)
    ->Repetitions(10)
    ->Unit(benchmark::kMicrosecond)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
