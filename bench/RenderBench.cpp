// SPDX-License-Identifier: MIT
// Frame cost of drawing the play screen: 1,100 bubble sprites in one field node of which about 150 are on
// screen, 200 particles and a few labels, next to a baseline that sends the same visible quads to the same
// SDL renderer with one raw SDL_RenderGeometry call. Offscreen at 720 x 1280 by default; with --window, in a
// 360 x 600 window (run under xvfb-run -a). Prints median and 99th-percentile frame times and their ratio.

#include "harness/Harness.h"
#include "particles/ParticleSystem.h"
#include "render/BitmapLabel.h"
#include "render/sdl/HeadlessRenderer.h"
#include "render/Sprite.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ov;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100, kCols = 11;
constexpr float kRadius = 30.5f;
const float kRowHeight = kRadius * std::sqrt(3.0f);
constexpr float kLowestRowY = 571;  // rows 86 to 99 (154 bubbles) are on a 1280-high screen

bool gWindow = false;

struct Percentiles {
    double median = 0, p99 = 0;
};
std::map<std::string, Percentiles> gResults;

Percentiles percentiles(std::vector<double> v) {
    Percentiles p;
    if (v.empty()) return p;
    std::sort(v.begin(), v.end());
    p.median = v[v.size() / 2];
    p.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(v.size() * 0.99)) - 1)];
    return p;
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
    Percentiles p = percentiles(ms);
    state.counters["median_ms"] = p.median;
    state.counters["p99_ms"] = p.p99;
    gResults[name] = p;
}

// One sheet for the bubbles (seven colours) and the label glyphs; particles have a picture of their own.
struct Art {
    RefPtr<Texture> sheet, dot;
    RefPtr<BitmapFont> font;
    Rect bubble[7];
    Rect glyph{0, 64, 20, 28};
};

Art makeArt() {
    Art a;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 128, 32, SDL_PIXELFORMAT_RGBA32);
    const Color3B colours[7] = {{230, 40, 50}, {40, 160, 230}, {60, 200, 80}, {240, 200, 40}, {170, 70, 220}, {250, 130, 30}, {230, 230, 240}};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            int k = x / 63, bx = x % 63;
            Color4B c(0, 0, 0, 0);
            if (k < 7 && bx < 61 && y < 61) {
                float dx = bx - 30, dy = y - 30.0f;
                if (dx * dx + dy * dy <= 30 * 30) c = Color4B(colours[k], 255);
            } else if (y >= 64 && y < 92 && x < 20) {
                c = Color4B(255, 255, 255, 255);
            }
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    a.sheet = Texture::createWithSurface(s, "bench-sheet");
    SDL_FreeSurface(s);
    for (int k = 0; k < 7; ++k) a.bubble[k] = Rect(float(k * 63), 0, 61, 61);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(d, nullptr, SDL_MapRGBA(d->format, 255, 220, 120, 200));
    a.dot = Texture::createWithSurface(d, "bench-dot");
    SDL_FreeSurface(d);
    std::string fnt = "common lineHeight=32 base=28 scaleW=512 scaleH=128 pages=1\n";
    for (int ch = 32; ch < 127; ++ch)
        fnt += "char id=" + std::to_string(ch) + " x=0 y=64 width=20 height=28 xoffset=0 yoffset=2 xadvance=22 page=0\n";
    a.font = BitmapFont::createWithData(fnt, {a.sheet.get()}, "", "bench font");
    return a;
}

Vec2 cellCentre(int row, int col) {
    return {kRadius + col * 2 * kRadius + ((row & 1) ? kRadius : 0), -row * kRowHeight};
}

// The play screen as the game builds it: the field under one node, particles, labels.
Scene* buildScene(const Art& art) {
    Scene* scene = Scene::create();
    Node* bar = Node::create();
    bar->setPosition(0, kLowestRowY + (kRows - 1) * kRowHeight);
    scene->addChild(bar);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            Sprite* b = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(art.sheet.get(), art.bubble[(r * 3 + c) % 7]));
            b->setPosition(cellCentre(r, c));
            bar->addChild(b);
        }
    ParticleConfig pc;
    pc.maxParticles = 200;
    pc.emissionRate = 200 * 60;  // all of them in the first frame
    pc.life = 1e6f;
    pc.startSize = 24;
    pc.endSize = -1;
    pc.posVar = Vec2(300, 200);
    pc.startColor = pc.endColor = Color4F(1, 1, 1, 1);
    ParticleSystem* ps = ParticleSystem::createWithConfig(pc, art.dot.get());
    ps->setPosition(360, 300);
    ps->setRandomSeed(1);
    ps->setName("particles");
    scene->addChild(ps);
    const char* texts[] = {"12345", "LEVEL 12", "3 / 10", "SHOTS 25"};
    for (int i = 0; i < 4; ++i) {
        BitmapLabel* l = BitmapLabel::createWithFont(texts[i], art.font.get());
        l->setPosition(100.0f + i * 170, Director::instance().getVisibleSize().height - 40);
        scene->addChild(l);
    }
    return scene;
}

// The same visible quads as raw SDL vertices: bubbles, particle-sized quads, glyphs, all from the sheet.
std::vector<SDL_Vertex> rawQuads(const Art& art, const Viewport& v, ParticleSystem* ps) {
    std::vector<SDL_Vertex> out;
    float tw = float(art.sheet->pixelsWide()), th = float(art.sheet->pixelsHigh());
    auto quad = [&](Rect at, Rect src, SDL_Color col) {
        Vec2 p0 = v.designToPixel({at.minX(), at.maxY()}), p1 = v.designToPixel({at.maxX(), at.minY()});
        float u0 = src.minX() / tw, v0 = src.minY() / th, u1 = src.maxX() / tw, v1 = src.maxY() / th;
        out.push_back({{p0.x, p1.y}, col, {u0, v1}});
        out.push_back({{p1.x, p1.y}, col, {u1, v1}});
        out.push_back({{p1.x, p0.y}, col, {u1, v0}});
        out.push_back({{p0.x, p0.y}, col, {u0, v0}});
    };
    SDL_Color white{255, 255, 255, 255};
    float top = v.design.height;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            Vec2 p = cellCentre(r, c) + Vec2(0, kLowestRowY + (kRows - 1) * kRowHeight);
            if (p.y - kRadius >= top || p.y + kRadius <= 0) continue;
            quad(Rect(p.x - kRadius, p.y - kRadius, 61, 61), art.bubble[(r * 3 + c) % 7], white);
        }
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        Vec2 p = ps->particlePosition(i) + ps->getPosition();
        quad(Rect(p.x - 12, p.y - 12, 24, 24), art.glyph, SDL_Color{255, 255, 255, 255});
    }
    int glyphs = 5 + 8 + 6 + 8;
    for (int i = 0; i < glyphs; ++i) quad(Rect(20.0f + i * 25, top - 54, 20, 28), art.glyph, white);
    return out;
}

// Where frames go: offscreen by default, a 360 x 600 window with --window.
struct Target {
    std::unique_ptr<SdlRenderer> renderer;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    Size frame;

    Target() {
        if (!gWindow) {
            frame = Size(720, 1280);
            renderer = std::make_unique<HeadlessRenderer>(frame);
            return;
        }
        frame = Size(360, 600);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("Orbveil render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 600, 0);
        sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        int w = 360, h = 600;
        if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
        renderer = std::make_unique<SdlRenderer>(sdl, Size(float(w), float(h)));
    }
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
    bool ok() const { return renderer && renderer->sdlRenderer(); }
    void pump() {
        if (!window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Target t;
    if (!t.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    Harness h(t.frame);
    Art art = makeArt();
    Director& d = Director::instance();
    d.runScene(buildScene(art));
    h.stepFrames(2);  // start the scene, emit the particles
    d.setRenderer(t.renderer.get());
    std::vector<double> ms;
    for (auto _ : state) {
        t.pump();
        auto t0 = Clock::now();
        d.drawScene();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    d.setRenderer(nullptr);
    const auto& s = t.renderer->lastFrameStats();
    state.counters["quads_drawn"] = double(s.quads - s.culled);
    state.counters["culled"] = double(s.culled);
    state.counters["geometry_calls"] = double(s.geometryCalls);
    report(state, "engine", ms);
}

void BM_RawGeometryBaseline(benchmark::State& state) {
    Target t;
    if (!t.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    Harness h(t.frame);
    Art art = makeArt();
    Director& d = Director::instance();
    d.runScene(buildScene(art));
    h.stepFrames(2);
    auto* ps = dynamic_cast<ParticleSystem*>(h.findByName("particles"));
    std::vector<SDL_Vertex> verts = rawQuads(art, t.renderer->viewport(), ps);
    std::vector<int> idx;
    for (int q = 0; q < int(verts.size() / 4); ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(q * 4 + k);
    auto holder = std::make_shared<SdlTextureSet>();
    holder->renderer = t.renderer->sdlRenderer();
    SDL_Texture* tex = art.sheet->sdlTexture(holder);
    SDL_Renderer* r = t.renderer->sdlRenderer();
    std::vector<double> ms;
    for (auto _ : state) {
        t.pump();
        auto t0 = Clock::now();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        SDL_RenderPresent(r);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    for (SDL_Texture* x : holder->live) SDL_DestroyTexture(x);
    holder->live.clear();
    state.counters["quads_drawn"] = double(verts.size() / 4);
    report(state, "raw", ms);
}

// The whole frame the director runs (schedules, particle update, actions, drawing), for reference.
void BM_EngineMainLoop(benchmark::State& state) {
    Target t;
    if (!t.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    Harness h(t.frame);
    Art art = makeArt();
    Director& d = Director::instance();
    d.runScene(buildScene(art));
    h.stepFrames(2);
    d.setRenderer(t.renderer.get());
    std::vector<double> ms;
    for (auto _ : state) {
        t.pump();
        auto t0 = Clock::now();
        d.mainLoop(1.0f / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    d.setRenderer(nullptr);
    report(state, "mainloop", ms);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RawGeometryBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_EngineMainLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) gWindow = true;
        else args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gResults.count("engine") && gResults.count("raw")) {
        const Percentiles& e = gResults["engine"];
        const Percentiles& r = gResults["raw"];
        std::printf("\n%s: engine median %.3f ms, p99 %.3f ms; raw baseline median %.3f ms, p99 %.3f ms; "
                    "ratio median %.2f, p99 %.2f\n",
                    gWindow ? "window 360x600" : "offscreen 720x1280", e.median, e.p99, r.median, r.p99,
                    r.median > 0 ? e.median / r.median : 0.0, r.p99 > 0 ? e.p99 / r.p99 : 0.0);
    }
    if (gWindow) SDL_Quit();
    return 0;
}
