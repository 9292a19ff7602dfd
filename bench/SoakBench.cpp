// SPDX-License-Identifier: MIT
// A long session in one process: level attempts played one after another through the game's own play screen
// (seeded random aims, the result screen opened at the end of each), with the resident memory printed at the
// start, every 100 attempts and at the end, so growth per attempt shows.
// Usage: SoakBench [--attempts N] [--draw]   (--draw: every frame drawn by the offscreen SDL renderer, 653 x 1088)
#include "base/GameWide.h"
#include "base/HostBridge.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "play/Cannon.h"
#include "play/PlayLayer.h"
#include "screens/PopManager.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/sdl/HeadlessRenderer.h"
#include "scene/Director.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// VmRSS and VmHWM of this process in KiB (0 when /proc is not there).
struct Memory {
    long rss = 0, peak = 0;
};

Memory memoryNow() {
    Memory m;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
    }
    return m;
}

constexpr int kPatience = 3600;  // frames an attempt may wait for its turn before it is given up

bool readyToAim(PlayLayer* pl) {
    return pl->gameState == GS_READY && !pl->isBarMoving && pl->bumpCount == 0 && pl->cannon &&
           pl->cannon->hasReady() && pl->isPropOfferShown && PopManager::tippingCnt == 0;
}

bool ended(PlayLayer* pl) { return pl->gameState == GS_WON || pl->gameState == GS_FAILED; }

// One attempt of `level` (0-based): the play screen replaces what runs, shots at seeded random aims until it
// ends, then a few seconds of the result screen. Returns the frames run.
int playAttempt(ov::Harness& h, int level) {
    DataManager::getInstance()->setCurrentLevel(level);
    ov::Scene* scene = PlayLayer::createScene();
    PlayLayer* pl = PlayLayer::inScene(scene);
    ov::Director::instance().replaceScene(scene);
    int frames = 0;
    const auto step = [&] {
        h.stepFrames(1);
        ++frames;
    };
    step();
    for (int shots = 0; shots < 200; ++shots) {
        int f = 0;
        for (; f < kPatience && !ended(pl) && !readyToAim(pl); ++f) {
            if (ShoppingLayer* shop = h.findFirst<ShoppingLayer>(); shop && f > 30) shop->close();
            step();
        }
        if (f == kPatience || ended(pl) || pl->lowestRow > 89) break;
        // Upward, between 15 and 165 degrees, as a player aims.
        const double angle = (15.0 + 150.0 * drand48()) * M_PI / 180.0;
        const float ox = 360.0f, oy = pl->visibleSize.height * 0.5f - 427.0f + CallBack::_adHeight;
        const float x = ox + static_cast<float>(std::cos(angle) * 300.0);
        const float y = oy + static_cast<float>(std::sin(angle) * 300.0);
        h.touchDown(x, y);
        h.touchUp(x, y);
        for (int g = 0; g < kPatience && pl->gameState == GS_FLYING; ++g) step();
    }
    for (int f = 0; f < 240; ++f) step();  // the result screen opens and settles
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    int attempts = 1000;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--attempts") == 0 && i + 1 < argc) {
            attempts = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--draw") == 0) {
            draw = true;
        } else {
            std::fprintf(stderr, "usage: SoakBench [--attempts N] [--draw]\n");
            return 2;
        }
    }
    if (attempts < 1) {
        std::fprintf(stderr, "SoakBench: --attempts wants a positive number; playing 1000\n");
        attempts = 1000;
    }
    ov::Harness h(draw ? ov::Size{653, 1088} : ov::Size{720, 1280});
    resetGameWide();
    ShoppingLayer::declineAtOnce = true;  // the pre-level offer and the shop close unbought at once
    RecordingHost host;
    HostBridge::install(&host);
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    DataManager* dm = DataManager::getInstance();
    dm->loadResource();
    gameWide().levelTipsOnly = true;  // no tip of a kind or a prop opens
    std::unique_ptr<ov::HeadlessRenderer> renderer;
    if (draw) {
        renderer = std::make_unique<ov::HeadlessRenderer>(ov::Size{653, 1088});
        ov::Director::instance().setRenderer(renderer.get());
    }
    srand48(20270101);
    constexpr int kLevels = 20;  // the first levels, round and round, each played before (no tip opens)
    for (int l = 0; l < kLevels; ++l) dm->setScoreByLevel(l, 1);

    const Memory start = memoryNow();
    std::printf("attempts  VmRSS_KiB  VmHWM_KiB  frames\n");
    std::printf("%8d  %9ld  %9ld  %6d\n", 0, start.rss, start.peak, 0);
    long frames = 0;
    Memory at100 = start;
    for (int a = 1; a <= attempts; ++a) {
        frames += playAttempt(h, (a - 1) % kLevels);
        // The quiet host keeps every call for tests; the game's hosts do not. The silent sound backend plays
        // as it does for a game with no sound device, and is left to keep what it keeps.
        host.clear();
        if (a % 100 == 0 || a == attempts) {
            const Memory m = memoryNow();
            if (a == 100) at100 = m;
            std::printf("%8d  %9ld  %9ld  %6ld\n", a, m.rss, m.peak, frames);
            std::fflush(stdout);
        }
    }
    const Memory end = memoryNow();
    if (attempts > 100)
        std::printf("growth after the first 100 attempts: %.2f KiB per attempt\n",
                    double(end.rss - at100.rss) / double(attempts - 100));
    ov::Director::instance().reset();
    ov::Director::instance().setRenderer(nullptr);
    HostBridge::install(nullptr);
    return 0;
}
