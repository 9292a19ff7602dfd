// SPDX-License-Identifier: MIT
// The game's screens drawn only where they changed look, frame after frame, exactly as when drawn whole: a
// recorded attempt played back, the title and the level map animating, at three window scales; and a recorded
// attempt on the GL renderer (Mesa's CPU rasteriser here), drawn in places into its kept frame texture.
#include "ScreenTestSupport.h"

#include "replay/ReplayRecorder.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "render/sdl/HeadlessRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace orbveil_test {
namespace {

const std::string kCorpus = std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/corpus/";
const std::string kLevels = std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/levels/";

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Where two targets of one size differ: the first differing pixel, how many and by how much at most.
struct Difference {
    long pixels = 0;
    int largest = 0;
    int x = -1, y = -1;
};

Difference compare(const ov::HeadlessRenderer& a, const ov::HeadlessRenderer& b) {
    Difference d;
    const SDL_Surface *sa = a.surface(), *sb = b.surface();
    for (int y = 0; y < sa->h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sa->pixels) + y * sa->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sb->pixels) + y * sb->pitch);
        if (std::memcmp(ra, rb, static_cast<std::size_t>(sa->w) * 4) == 0) continue;
        for (int x = 0; x < sa->w; ++x) {
            if (ra[x] == rb[x]) continue;
            if (d.pixels++ == 0) d.x = x, d.y = y;
            for (int shift = 0; shift < 24; shift += 8)
                d.largest = std::max(d.largest, std::abs(int((ra[x] >> shift) & 255) - int((rb[x] >> shift) & 255)));
        }
    }
    return d;
}

/// The director draws into `inPlaces` (only what changed); after every frame the same scene is drawn whole
/// into a second target of the same size, and the two must hold the same pixels.
class TwoTargets {
public:
    explicit TwoTargets(ov::Size pixels) : inPlaces_(pixels), whole_(pixels) {
        whole_.setDamageDrawing(false);
        ov::Director::instance().setFrameSize(pixels);
        ov::Director::instance().setRenderer(&inPlaces_);
    }
    ~TwoTargets() { ov::Director::instance().setRenderer(nullptr); }

    /// Runs one frame and compares; false (with a message) at the first difference.
    ::testing::AssertionResult frame(ov::Harness& h) {
        h.stepFrames(1);
        ++frames_;
        const auto& st = inPlaces_.lastFrameStats();
        if (st.presented && !st.whole) ++drawnInPlaces_, pixelsInPlaces_ += st.pixels;
        ov::Scene* scene = ov::Director::instance().getRunningScene();
        whole_.beginFrame();
        if (scene) scene->visit(whole_, ov::AffineTransform::identity());
        whole_.endFrame();
        const Difference d = compare(inPlaces_, whole_);
        if (d.pixels == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "frame " << frames_ << ": " << d.pixels << " pixels differ, first at ("
                                             << d.x << ", " << d.y << "), by up to " << d.largest << " of 255";
    }
    /// Frames drawn only where they changed.
    int drawnInPlaces() const { return drawnInPlaces_; }
    /// Their pixels drawn, on average, as a share of the target.
    double meanShareInPlaces() const {
        const ov::Size s = inPlaces_.getPixelSize();
        return drawnInPlaces_ ? double(pixelsInPlaces_) / drawnInPlaces_ / (double(s.width) * double(s.height)) : 0;
    }

private:
    ov::HeadlessRenderer inPlaces_, whole_;
    int frames_ = 0, drawnInPlaces_ = 0;
    uint64_t pixelsInPlaces_ = 0;
};

// 360 x 600 is the QA runs' size (scale 0.5), 653 x 1088 the first-run window's (0.907), 720 x 1280 the design.
const ov::Size kSizes[] = {{360, 600}, {653, 1088}, {720, 1280}};

/// As the replay corpus plays its attempts: a fresh progress store, the corpus's level files found first.
class RecordedAttemptDrawnInPlaces : public ::testing::Test {
protected:
    RecordedAttemptDrawnInPlaces() {
        ov::FileUtils::instance().addSearchPath(kLevels);
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
    }
    ~RecordedAttemptDrawnInPlaces() override {
        ReplayRecorder::reset();
        ov::Director::instance().reset();
    }
    ov::Harness h;
    TempWritableDir dir;
};

TEST_F(RecordedAttemptDrawnInPlaces, LooksAsDrawnWholeInEveryFrame) {
    // An attempt aimed by touch (the aim dots), with bursts, falls, the win and its stars, and one with props.
    struct Case {
        const char* file;
        ov::Size size;
    };
    for (const Case& c : {Case{"level001-won-touch.txt", kSizes[1]}, Case{"own203-won-props.txt", kSizes[0]}}) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(int(c.size.width)));
        ov::Director::instance().reset();
        Replay replay;
        std::string error;
        ASSERT_TRUE(Replay::parse(readWhole(kCorpus + c.file), replay, error)) << error;
        TwoTargets targets(c.size);
        bool done = false;
        ReplayRecorder::play(replay, [&done](const ReplayRecorder::Verdict&) { done = true; });
        for (uint32_t f = 0; !done && f < replay.outcome.frame + 100; ++f) ASSERT_TRUE(targets.frame(h));
        const ReplayRecorder::Verdict v = ReplayRecorder::verdict();
        ReplayRecorder::reset();
        ASSERT_TRUE(v.finished);
        EXPECT_TRUE(v.same) << v.message;  // drawing twice changes nothing in play
        EXPECT_GT(targets.drawnInPlaces(), 100);
    }
}

/// A GL renderer on a hidden window of its own that reads back what each present shows.
class GlWindow {
public:
    explicit GlWindow(ov::Size pixels) {
        window_ = SDL_CreateWindow("drawn in places", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   int(pixels.width), int(pixels.height), SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdl_, &w, &h);
            renderer_ = std::make_unique<ReadBack>(sdl_, ov::Size(float(w), float(h)));
        }
    }
    ~GlWindow() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// The renderer, or nullptr when this display has no GL renderer.
    ov::SdlRenderer* renderer() const { return renderer_.get(); }
    /// What the last present showed, ARGB, rows top down.
    const std::vector<uint32_t>& shown() const { return renderer_->shown; }

private:
    struct ReadBack : ov::SdlRenderer {
        ReadBack(SDL_Renderer* r, ov::Size pixels) : ov::SdlRenderer(r, pixels) {}
        std::vector<uint32_t> shown;
        void present() override {
            const ov::Size s = getOutputSize();
            shown.assign(std::size_t(s.width) * std::size_t(s.height), 0);
            SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), int(s.width) * 4);
            ov::SdlRenderer::present();
        }
    };
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<ReadBack> renderer_;
};

TEST_F(RecordedAttemptDrawnInPlaces, LooksAsDrawnWholeOnTheGlRenderer) {
    const char* x11 = std::getenv("DISPLAY");
    if (!x11 || !*x11) GTEST_SKIP() << "no X display for a GL window";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct VideoDown {
        ~VideoDown() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } videoDown;
    // Mesa's CPU rasteriser, as a desktop without a GPU has it, whatever the machine holds.
    struct Env {
        Env() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }
        ~Env() { unsetenv("LIBGL_ALWAYS_SOFTWARE"); }
    } env;
    const ov::Size size = kSizes[0];
    GlWindow inPlaces(size), whole(size);
    if (!inPlaces.renderer() || !whole.renderer()) GTEST_SKIP() << "no GL renderer: " << SDL_GetError();
    whole.renderer()->setDamageDrawing(false);
    ov::Director::instance().reset();
    ov::Director::instance().setFrameSize(inPlaces.renderer()->getOutputSize());
    ov::Director::instance().setRenderer(inPlaces.renderer());
    struct Unset {
        ~Unset() { ov::Director::instance().setRenderer(nullptr); }
    } unset;
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(readWhole(kCorpus + "level001-won-touch.txt"), replay, error)) << error;
    bool done = false;
    ReplayRecorder::play(replay, [&done](const ReplayRecorder::Verdict&) { done = true; });
    int drawnInPlaces = 0;
    for (uint32_t f = 0; !done && f < replay.outcome.frame + 100; ++f) {
        h.stepFrames(1);
        const auto& st = inPlaces.renderer()->lastFrameStats();
        if (!st.presented) continue;
        ASSERT_TRUE(st.throughFrameTexture) << "frame " << f;
        drawnInPlaces += !st.whole;
        ov::SdlRenderer& w = *whole.renderer();
        w.invalidate();
        w.beginFrame();
        if (ov::Scene* scene = ov::Director::instance().getRunningScene())
            scene->visit(w, ov::AffineTransform::identity());
        w.endFrame();
        ASSERT_TRUE(w.lastFrameStats().whole);
        const std::vector<uint32_t>&a = inPlaces.shown(), &b = whole.shown();
        ASSERT_EQ(a.size(), b.size());
        long differ = 0;
        std::size_t first = 0;
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) {
                if (differ++ == 0) first = i;
                for (int shift = 0; shift < 24; shift += 8)
                    largest = std::max(largest, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
            }
        ASSERT_EQ(differ, 0) << "frame " << f << ": first at (" << first % std::size_t(size.width) << ", "
                             << first / std::size_t(size.width) << "), by up to " << largest << " of 255";
    }
    const ReplayRecorder::Verdict v = ReplayRecorder::verdict();
    ReplayRecorder::reset();
    ASSERT_TRUE(v.finished);
    EXPECT_TRUE(v.same) << v.message;
    EXPECT_GT(drawnInPlaces, 100);
}

class ScreensDrawnInPlaces : public ScreenTest {};

TEST_F(ScreensDrawnInPlaces, TheTitleAndTheMapAnimateAsIfDrawnWhole) {
    struct Case {
        const char* what;
        ov::Scene* (*create)();
    };
    const Case cases[] = {{"title", &StartScene::createScene}, {"map", [] { return LevelSelectScene::createScene(); }}};
    for (const Case& c : cases)
        for (const ov::Size size : kSizes) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(size.width)));
            ov::Director::instance().reset();
            TwoTargets targets(size);
            ov::Director::instance().runScene(c.create());
            // Their opening (the map's scroll), then their idle animations for a few seconds.
            for (int f = 0; f < 240; ++f) ASSERT_TRUE(targets.frame(h));
            EXPECT_GT(targets.drawnInPlaces(), 60);
            // What moves on them is small: a frame costs its moving pictures, not the screen.
            EXPECT_LT(targets.meanShareInPlaces(), 0.3);
        }
}

}  // namespace
}  // namespace orbveil_test
