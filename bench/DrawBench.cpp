// SPDX-License-Identifier: MIT
// What a frame of the real play screen costs to draw, offscreen, at a half, the first-run window's 653/720
// and the whole of the design size (720 x 1280): a frame while the aim dots follow a moving finger, a still
// frame and a frame of a shot in flight; each drawn only where it changed (as the game draws) and whole. Then
// the title's and the level map's idle animations, at the same scales. The aiming, shot and title frames also on
// the GL renderer in a hidden window (under Xvfb, Mesa's CPU rasteriser): drawn in places into its kept frame
// texture and copied out, against drawn whole straight onto the back buffer (way 3 and 2; 1 and 0 offscreen).
//
//   DrawBench [--benchmark_filter=...]
//
// Counters: "pixels" drawn a frame (cleared and drawn over; the whole target when drawn whole) and "share"
// of the target, "rects" the rectangles a frame was drawn in, "whole" the share of frames drawn whole.
#include "GameTestSupport.h"

#include "base/GameWide.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "screens/LevelSelectScene.h"
#include "screens/PopManager.h"
#include "screens/StartScene.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/sdl/HeadlessRenderer.h"
#include "scene/Director.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using orbveil_test::TempWritableDir;

constexpr int kLevel = 4;  // the fifth level: a full field, no tip on arrival

/// A GL renderer on a hidden window (nullptr renderer when there is none).
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<ov::SdlRenderer> renderer;
    explicit GlWindow(ov::Size size) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("DrawBench", 0, 0, int(size.width), int(size.height),
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (sdl) renderer = std::make_unique<ov::SdlRenderer>(sdl, size);
    }
    ~GlWindow() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

/// The ways a frame is drawn: offscreen whole or in places, GL whole onto the back buffer or in places.
enum Way { kOffscreenWhole = 0, kOffscreenInPlaces = 1, kGlWhole = 2, kGlInPlaces = 3 };

/// The play screen of one level on a target of the design size times `scale`.
class Screen {
public:
    /// `scene` makes the screen; none: the play screen of the level, waited on until it may be aimed.
    Screen(float scale, int way, ov::Scene* (*scene)() = nullptr)
        : size_(std::round(720 * scale), std::round(1280 * scale)), harness_(size_) {
        if (way >= kGlWhole) {
            gl_ = std::make_unique<GlWindow>(size_);
            renderer_ = gl_->renderer.get();
            if (renderer_) renderer_->setFrameTexture(way == kGlInPlaces);
        } else {
            offscreen_ = std::make_unique<ov::HeadlessRenderer>(size_);
            renderer_ = offscreen_.get();
        }
        if (!renderer_) return;
        const bool inPlaces = way == kOffscreenInPlaces || way == kGlInPlaces;
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
        PopManager::tippingCnt = 0;
        CallBack::_adHeight = 0;
        ShoppingLayer::declineAtOnce = true;
        gameWide().levelTipsOnly = true;  // no tip of what the level holds opens over the field
        HostBridge::install(&host_);
        srand48(2024);
        renderer_->setDamageDrawing(inPlaces);
        ov::Director::instance().setRenderer(renderer_);
        if (!scene) {
            open();
            return;
        }
        ov::Director::instance().runScene(scene());
        harness_.stepSeconds(3);  // the map's opening scroll, the title's entrance
    }
    ~Screen() {
        ov::Director::instance().setRenderer(nullptr);
        ov::Director::instance().reset();
        HostBridge::install(nullptr);
        ShoppingLayer::declineAtOnce = false;
        gameWide().levelTipsOnly = false;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// A fresh attempt, waited on until it may be aimed.
    void open() {
        ov::Director::instance().reset();
        DataManager::getInstance()->setCurrentLevel(kLevel);
        ov::Scene* scene = PlayLayer::createScene();
        ov::Director::instance().runScene(scene);
        harness_.stepFrames(1);
        layer_ = PlayLayer::inScene(scene);
        harness_.stepSeconds(2);
        waitUntilAimable();
    }
    bool waitUntilAimable() {
        for (int i = 0; i < 900; ++i) {
            if (layer_ && layer_->gameState == GS_READY && !layer_->isBarMoving && layer_->bumpCount == 0 &&
                layer_->cannon->hasReady())
                return true;
            harness_.stepFrames(1);
        }
        return false;
    }
    /// The cannon's centre on screen.
    ov::Vec2 cannon() const { return {360.0f, layer_->visibleSize.height * 0.5f - 427.0f}; }
    ov::Harness& harness() { return harness_; }
    PlayLayer* layer() const { return layer_; }
    /// False when the GL renderer could not be made.
    bool valid() const { return renderer_ != nullptr; }

    /// Adds the last frame to the counters.
    void count() {
        const auto& st = renderer_->lastFrameStats();
        ++frames_;
        if (!st.presented) return;
        pixels_ += double(st.pixels);
        rects_ += double(st.damageRects);
        whole_ += st.whole;
    }
    void report(benchmark::State& state) const {
        const double n = frames_ ? double(frames_) : 1;
        state.counters["pixels"] = pixels_ / n;
        state.counters["share"] = pixels_ / n / (double(size_.width) * double(size_.height));
        state.counters["rects"] = rects_ / n;
        state.counters["whole"] = whole_ / n;
    }

private:
    ov::Size size_;
    ov::Harness harness_;
    TempWritableDir dir_;
    std::unique_ptr<ov::HeadlessRenderer> offscreen_;
    std::unique_ptr<GlWindow> gl_;
    ov::SdlRenderer* renderer_ = nullptr;
    RecordingHost host_;
    PlayLayer* layer_ = nullptr;
    double pixels_ = 0, rects_ = 0, whole_ = 0;
    long frames_ = 0;
};

float scaleOf(const benchmark::State& state) { return float(state.range(0)) / 1000; }

// The finger held down and swept to and fro above the cannon: the dots follow it every frame.
void BM_AimingFrame(benchmark::State& state) {
    Screen s(scaleOf(state), int(state.range(1)));
    if (!s.valid()) return state.SkipWithError("no GL renderer");
    const ov::Vec2 c = s.cannon();
    s.harness().touchDown(c.x - 200, c.y + 300);
    int step = 0;
    for (auto _ : state) {
        const float x = c.x - 200 + float(step % 80) * 5;
        ++step;
        s.harness().touchMove(x, c.y + 300);
        s.harness().stepFrames(1);
        s.count();
    }
    s.report(state);
}

// Nothing moves: the frame is compared with the last and not drawn.
void BM_StillFrame(benchmark::State& state) {
    Screen s(scaleOf(state), int(state.range(1)));
    if (!s.valid()) return state.SkipWithError("no GL renderer");
    for (auto _ : state) {
        s.harness().stepFrames(1);
        s.count();
    }
    s.report(state);
}

// A shot flies up the field; between flights (not timed) the field settles and the next shot is fired.
void BM_ShotFrame(benchmark::State& state) {
    Screen s(scaleOf(state), int(state.range(1)));
    if (!s.valid()) return state.SkipWithError("no GL renderer");
    const ov::Vec2 c = s.cannon();
    int shot = 0;
    for (auto _ : state) {
        if (!s.layer() || !s.layer()->shootingBubble) {
            state.PauseTiming();
            if (!s.waitUntilAimable()) s.open();
            const float x = c.x - 150 + float(shot++ % 7) * 50;
            s.harness().touchDown(x, c.y + 300);
            s.harness().touchUp(x, c.y + 300);
            s.harness().stepFrames(1);
            state.ResumeTiming();
        }
        s.harness().stepFrames(1);
        s.count();
    }
    s.report(state);
}

// The title and the map left alone: only their idle animations move.
void BM_TitleFrame(benchmark::State& state) {
    Screen s(scaleOf(state), int(state.range(1)), &StartScene::createScene);
    if (!s.valid()) return state.SkipWithError("no GL renderer");
    for (auto _ : state) {
        s.harness().stepFrames(1);
        s.count();
    }
    s.report(state);
}

void BM_MapFrame(benchmark::State& state) {
    Screen s(scaleOf(state), int(state.range(1)), [] { return LevelSelectScene::createScene(); });
    for (auto _ : state) {
        s.harness().stepFrames(1);
        s.count();
    }
    s.report(state);
}

void scalesAndWays(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scale_permille", "way"});
    for (int scale : {500, 907, 1000})
        for (int way : {kOffscreenInPlaces, kOffscreenWhole}) b->Args({scale, way});
    b->Unit(benchmark::kMillisecond);
}

// The first-run window's scale on the GL renderer (a display needed: xvfb-run -a).
void scalesAndWaysWithGl(benchmark::internal::Benchmark* b) {
    scalesAndWays(b);
    for (int way : {kGlInPlaces, kGlWhole}) b->Args({907, way});
}

BENCHMARK(BM_AimingFrame)->Apply(scalesAndWaysWithGl);
BENCHMARK(BM_StillFrame)->Apply(scalesAndWays);
BENCHMARK(BM_ShotFrame)->Apply(scalesAndWaysWithGl);
BENCHMARK(BM_TitleFrame)->Apply(scalesAndWaysWithGl);
BENCHMARK(BM_MapFrame)->Apply(scalesAndWays);

}  // namespace

BENCHMARK_MAIN();
