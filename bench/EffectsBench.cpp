// SPDX-License-Identifier: MIT
// Cost of building a digit node for a score pop-up, and of a frame with many pop-ups floating on a field.

#include "presentation/Number.h"

#include "actions/Action.h"
#include "harness/Harness.h"
#include "render/SpriteFrame.h"
#include "render/Texture.h"
#include "render/sdl/SdlImage.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// Ten 31 x 37 digit frames named "number_5_%d.png" on one texture made in memory.
void loadDigits() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 40, 32, SDL_PIXELFORMAT_RGBA32);
    ov::RefPtr<ov::Texture> texture = ov::textureFromSurface(s, "digits");
    SDL_FreeSurface(s);
    // Digit d starts at x = 31 * d, so digit 9 covers 279 to 310 and still fits the 320-wide
    // surface.
    for (int d = 0; d < 10; ++d)
        ov::SpriteFrameCache::instance().addSpriteFrame(
            ov::SpriteFrame::createWithTexture(texture.get(), ov::Rect(float(d * 31), 0, 31, 37)),
            "number_5_" + std::to_string(d) + ".png");
    Number::getInstance()->loadNumber("number_5", "number_5_%d.png", 0);
}

// Times the conversion alone: scene setup runs before the loop, and the periodic clean-up runs
// with the clock paused.
void BM_ConvertFiveDigits(benchmark::State& state) {
    ov::Harness h;
    loadDigits();
    auto* scene = ov::Scene::create();
    ov::Director::instance().runScene(scene);
    h.stepFrames(1);
    int n = 0;
    for (auto _ : state) {
        ov::Node* node = Number::getInstance()->convert("number_5", 12345, Number::GRAVITY_CENTER);
        benchmark::DoNotOptimize(node);
        // Without this step unparented nodes would pile up for the whole run; here about 1000
        // gather at most.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            h.stepFrames(1);  // the autorelease pool lets the nodes go
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ConvertFiveDigits)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Frame200ScorePopUps(benchmark::State& state) {
    ov::Harness h;
    loadDigits();
    auto* scene = ov::Scene::create();
    ov::Director::instance().runScene(scene);
    h.stepFrames(1);
    for (int i = 0; i < 200; ++i) {
        // Values run from 10 to 209, giving 90 two-digit and 110 three-digit numbers.
        ov::Node* node = Number::getInstance()->convert("number_5", 10 + i, Number::GRAVITY_CENTER);
        // Eleven to a row; the integer division picks the row, so i = 199 lands in column 1, row
        // 18, at (61, 954).
        node->setPosition(float(i % 11) * 61, float(i / 11) * 53);
        // The zero-length move back cancels the 20-unit rise, so repeating never drifts the node
        // away.
        node->runAction(ov::RepeatForever::create(
            ov::Sequence::create(ov::MoveBy::create(0.8f, {0, 20}), ov::MoveBy::create(0.0f, {0, -20}))));
        scene->addChild(node);
    }
    // Keeps the first frame after the nodes are added out of the timing.
    h.stepFrames(1);
    for (auto _ : state) h.stepFrames(1);
}
BENCHMARK(BM_Frame200ScorePopUps)
    ->Iterations(600)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
