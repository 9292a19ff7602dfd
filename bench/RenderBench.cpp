// SPDX-License-Identifier: MIT
// Frame cost of drawing through the engine next to raw SDL drawing the same visible pictures the fastest way
// SDL offers (SDL_RenderCopyF per picture, SDL_RenderCopyExF for turned ones), on the same SDL renderer.
// Cases: the play field (1,100 bubble sprites of which about 150 on screen, 200 particles, four labels),
// 100 and 1,000 upright sprites, 100 turned sprites; then, engine only, the whole director frame and a
// frame where nothing changed, and the real play screen of level 1 headless at 360 x 600.
//
//   RenderBench [--window] [--reps N] [--frames K]
//
// Offscreen at 720 x 1280 by default; with --window, in a 360 x 600 window (run under xvfb-run -a) with the
// renderer the game's window picks (render/sdl/SdlWindowRenderer.h; SDL_RENDER_DRIVER overrides it). Every
// case runs N repetitions of K frames, the cases interleaved within each repetition so drifts of a shared
// machine hit them alike; each figure is the median time of one frame (clear, draw, present) over all.

#include "persistence/DataManager.h"
#include "play/PlayLayer.h"

#include "cli/CommandLine.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "particles/ParticleSystem.h"
#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "render/sdl/HeadlessRenderer.h"
#include "render/sdl/SdlImage.h"
#include "render/sdl/SdlRenderer.h"
#include "render/sdl/SdlWindowRenderer.h"
#include "scene/Scene.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
    const Color3B colours[7] = {{230, 40, 50},  {40, 160, 230}, {60, 200, 80},  {240, 200, 40},
                                {170, 70, 220}, {250, 130, 30}, {230, 230, 240}};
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
    a.sheet = textureFromSurface(s, "bench-sheet");
    SDL_FreeSurface(s);
    for (int k = 0; k < 7; ++k) a.bubble[k] = Rect(float(k * 63), 0, 61, 61);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(d, nullptr, SDL_MapRGBA(d->format, 255, 220, 120, 200));
    a.dot = textureFromSurface(d, "bench-dot");
    SDL_FreeSurface(d);
    std::string fnt = "common lineHeight=32 base=28 scaleW=512 scaleH=128 pages=1\npage id=0 file=\"bench-sheet\"\n";
    for (int ch = 32; ch < 127; ++ch)
        fnt +=
            "char id=" + std::to_string(ch) + " x=0 y=64 width=20 height=28 xoffset=0 yoffset=2 xadvance=22 page=0\n";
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
            Sprite* b = Sprite::createWithSpriteFrame(
                SpriteFrame::createWithTexture(art.sheet.get(), art.bubble[(r * 3 + c) % 7]));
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

// Raw SDL

// One picture as a user of SDL would draw it: source rectangle in texels, destination in pixels.
struct RawPicture {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_Color tint;
};

SDL_FRect toPixels(const Viewport& v, Rect design) {
    Vec2 tl = v.designToPixel({design.minX(), design.maxY()}), br = v.designToPixel({design.maxX(), design.minY()});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

SDL_Rect texels(Rect r) { return {int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)}; }

void drawRaw(SDL_Renderer* r, const std::vector<RawPicture>& pictures) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const RawPicture& p : pictures) {
        SDL_SetTextureColorMod(p.texture, p.tint.r, p.tint.g, p.tint.b);
        SDL_SetTextureAlphaMod(p.texture, p.tint.a);
        if (p.angle == 0)
            SDL_RenderCopyF(r, p.texture, &p.src, &p.dst);
        else
            SDL_RenderCopyExF(r, p.texture, &p.src, &p.dst, p.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
}

// The field's visible pictures: bubbles, particles, label glyphs.
std::vector<RawPicture> rawField(SdlRenderer& target, const Art& art, ParticleSystem* ps) {
    const Viewport v = target.viewport();
    SDL_Texture* sheet = target.textureFor(*art.sheet);
    SDL_Texture* dot = target.textureFor(*art.dot);
    std::vector<RawPicture> out;
    const SDL_Color white{255, 255, 255, 255};
    float top = v.design.height;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            Vec2 p = cellCentre(r, c) + Vec2(0, kLowestRowY + (kRows - 1) * kRowHeight);
            if (p.y - kRadius >= top || p.y + kRadius <= 0) continue;
            out.push_back({sheet, texels(art.bubble[(r * 3 + c) % 7]),
                           toPixels(v, Rect(p.x - kRadius, p.y - kRadius, 61, 61)), 0, white});
        }
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        Vec2 p = ps->particlePosition(i) + ps->getPosition();
        out.push_back({dot, {0, 0, 16, 16}, toPixels(v, Rect(p.x - 12, p.y - 12, 24, 24)), 0, white});
    }
    const char* texts[] = {"12345", "LEVEL 12", "3 / 10", "SHOTS 25"};
    for (int i = 0; i < 4; ++i) {
        float x = 100.0f + i * 170 - std::strlen(texts[i]) * 11.0f;
        for (std::size_t k = 0; k < std::strlen(texts[i]); ++k)
            out.push_back({sheet, texels(art.glyph), toPixels(v, Rect(x + k * 22, top - 40 - 16, 20, 28)), 0, white});
    }
    return out;
}

// Scattered sprites

struct Scatter {
    Vec2 at;
    int kind;
};

std::vector<Scatter> scatter(int n, Size visible) {
    std::vector<Scatter> s;
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < n; ++i) {
        float x = float(next() % 10000) / 10000 * (visible.width - 61) + 30.5f;
        float y = float(next() % 10000) / 10000 * (visible.height - 61) + 30.5f;
        s.push_back({{x, y}, int(next() % 7)});
    }
    return s;
}

Scene* scatterScene(const Art& art, const std::vector<Scatter>& at, float degrees) {
    Scene* scene = Scene::create();
    for (const Scatter& s : at) {
        Sprite* b = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(art.sheet.get(), art.bubble[s.kind]));
        b->setPosition(s.at);
        b->setRotation(degrees);
        scene->addChild(b);
    }
    return scene;
}

std::vector<RawPicture> rawScatter(SdlRenderer& target, const Art& art, const std::vector<Scatter>& at, float degrees) {
    const Viewport v = target.viewport();
    SDL_Texture* sheet = target.textureFor(*art.sheet);
    std::vector<RawPicture> out;
    out.reserve(at.size());
    for (const Scatter& s : at)
        out.push_back({sheet, texels(art.bubble[s.kind]), toPixels(v, Rect(s.at.x - 30.5f, s.at.y - 30.5f, 61, 61)),
                       degrees, SDL_Color{255, 255, 255, 255}});
    return out;
}

// Where frames go: offscreen by default, a 360 x 600 window with --window.
struct Target {
    std::unique_ptr<SdlRenderer> renderer;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    Size frame;

    explicit Target(Size offscreen = Size(720, 1280)) {
        if (!gWindow) {
            frame = offscreen;
            renderer = std::make_unique<HeadlessRenderer>(frame);
            return;
        }
        frame = Size(360, 600);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("Orbveil render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 600, 0);
        sdl = window ? createWindowRenderer(window) : nullptr;  // the renderer the game's window picks
        if (sdl) SDL_RenderSetVSync(sdl, 0);  // frames timed as fast as they go, not at the display's rate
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
        while (SDL_PollEvent(&e)) {
        }
    }
};

// Timing

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Case {
    std::string name;
    std::function<void()> engine, raw;  // one frame each; raw may be empty
    std::vector<double> engineMs, rawMs;
    std::size_t quads = 0, rectangles = 0, pictures = 0;  // what the engine drew, what raw SDL drew
};

void timeFrames(const std::function<void()>& frame, int frames, std::vector<double>& into, Target& t) {
    for (int i = 0; i < frames; ++i) {
        t.pump();
        auto t0 = Clock::now();
        frame();
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
}

// The game's own play screen of level 1, headless at 360 x 600 as the QA runs see it, after its opening
// scroll: whole director frames drawn every time, and as they come (drawn only when something changed).
void gamePlayScreen(int reps, int frames, std::vector<Case>& cases) {
    HeadlessRenderer r(Size(360, 600));
    Harness h(Size(360, 600));
    const std::filesystem::path source(__FILE__);
    FileUtils::instance().addSearchPath((source.parent_path().parent_path() / "res").string() + "/");
    DataManager* data = DataManager::getInstance();
    data->loadResource();
    data->setCurrentLevel(0);
    Director& d = Director::instance();
    d.setRenderer(&r);
    d.runScene(PlayLayer::createScene());
    h.stepSeconds(5);  // the opening scroll and the first tip's arrival
    Case drawn{"game play, drawn",
               [&] {
                   d.requestRedraw();
                   d.mainLoop(1.0f / 60);
               },
               nullptr,
               {},
               {}};
    Case natural{"game play, as it comes", [&] { d.mainLoop(1.0f / 60); }, nullptr, {}, {}};
    std::size_t presented = 0, total = 0;
    for (int rep = 0; rep < reps; ++rep) {
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            drawn.engine();
            drawn.engineMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            natural.engine();
            natural.engineMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            presented += r.lastFrameStats().presented, ++total;
        }
    }
    const auto& st = r.lastFrameStats();
    drawn.quads = natural.quads = st.quads - st.culled;
    drawn.rectangles = natural.rectangles = st.rectangles;
    std::printf("game play: %zu of %zu frames as they come were drawn\n", presented, total);
    cases.push_back(std::move(drawn));
    cases.push_back(std::move(natural));
    d.setRenderer(nullptr);
    d.reset();
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 5, frames = 200;
    cli::CommandLine line("RenderBench", "RenderBench: the frame cost of drawing through the engine next to raw SDL");
    CLI::App& app = line.app();
    app.add_flag("--window", gWindow, "draw in a 360 x 600 window (run under xvfb-run -a) instead of offscreen");
    app.add_option("--reps", reps, "repetitions of every case (default 5)")
        ->type_name("N")
        ->check(cli::wholeNumber(1, 1000000, "a number of repetitions from 1"));
    app.add_option("--frames", frames, "frames of every case in a repetition (default 200)")
        ->type_name("K")
        ->check(cli::wholeNumber(1, 1000000, "a number of frames from 1"));
    if (const int code = line.run(argc, argv); code != cli::kGoOn) return code;
    std::vector<Case> cases;
    {
        Target t;
        if (!t.ok()) {
            std::fprintf(stderr, "RenderBench: no renderer\n");
            return 1;
        }
        Harness h(t.frame);
        Director& d = Director::instance();
        Art art = makeArt();
        SdlRenderer& r = *t.renderer;
        SDL_Renderer* sdl = r.sdlRenderer();
        Size visible = d.getVisibleSize();

        // Each case keeps its own scene, switched in with the director's stack before its frames.
        std::map<std::string, RefPtr<Scene>> scenes;
        auto show = [&](const std::string& name) {
            d.reset();
            d.runScene(scenes[name].get());
            h.stepFrames(1);
            d.setRenderer(&r);
        };
        auto drawn = [&] {
            d.requestRedraw();  // the same picture every frame: drawn anyway, as if something moved
            d.drawScene();
        };

        RefPtr<Scene> field = buildScene(art);
        scenes["field"] = field;
        d.runScene(field.get());
        h.stepFrames(2);  // start the scene, emit the particles
        auto* ps = dynamic_cast<ParticleSystem*>(h.findByName("particles"));
        if (ps) ps->pause();  // the same particles in both columns
        std::vector<RawPicture> fieldRaw = rawField(r, art, ps);

        cases.push_back({"play field", [&] { drawn(); }, [&] { drawRaw(sdl, fieldRaw); }, {}, {}});
        std::map<std::string, std::vector<RawPicture>> raws;
        cases.back().pictures = fieldRaw.size();
        for (auto [n, deg] : {std::pair{100, 0.0f}, std::pair{1000, 0.0f}, std::pair{100, 30.0f}}) {
            std::string name = std::to_string(n) + (deg == 0 ? " upright sprites" : " turned sprites");
            auto at = scatter(n, visible);
            scenes[name] = scatterScene(art, at, deg);
            raws[name] = rawScatter(r, art, at, deg);
            cases.push_back({name, [&] { drawn(); }, [&, name] { drawRaw(sdl, raws[name]); }, {}, {}});
            cases.back().pictures = raws[name].size();
        }
        cases.push_back({"field, whole frame",
                         [&] {
                             d.requestRedraw();
                             d.mainLoop(1.0f / 60);
                         },
                         nullptr,
                         {},
                         {}});
        cases.push_back({"field, nothing changed", [&] { d.mainLoop(1.0f / 60); }, nullptr, {}, {}});
        std::vector<std::string> sceneOf = {
            "play field", "100 upright sprites", "1000 upright sprites", "100 turned sprites", "field", "field"};

        for (int rep = 0; rep < reps; ++rep)
            for (std::size_t c = 0; c < cases.size(); ++c) {
                show(c < 1 || c >= 4 ? "field" : sceneOf[c]);
                if (ps) ps->pause();
                timeFrames(cases[c].engine, frames, cases[c].engineMs, t);
                const auto& st = r.lastFrameStats();
                cases[c].quads = st.quads - st.culled, cases[c].rectangles = st.rectangles;
                if (cases[c].raw) timeFrames(cases[c].raw, frames, cases[c].rawMs, t);
            }
        d.setRenderer(nullptr);
        d.reset();
    }
    if (!gWindow) gamePlayScreen(reps, frames, cases);

    std::printf("%s, %d repetitions of %d frames, median ms per frame\n",
                gWindow ? "window 360 x 600" : "offscreen 720 x 1280", reps, frames);
    std::printf("%-24s %10s %10s %8s   %s\n", "case", "engine", "raw SDL", "ratio",
                "engine quads (rectangles) / raw pictures");
    for (const Case& c : cases) {
        double e = median(c.engineMs);
        if (c.raw) {
            double w = median(c.rawMs);
            std::printf("%-24s %10.3f %10.3f %8.2f   %zu (%zu) / %zu\n", c.name.c_str(), e, w, w > 0 ? e / w : 0.0,
                        c.quads, c.rectangles, c.pictures);
        } else {
            std::printf("%-24s %10.3f %10s %8s   %zu (%zu)\n", c.name.c_str(), e, "-", "-", c.quads, c.rectangles);
        }
    }
    if (gWindow) SDL_Quit();
    return 0;
}
