// SPDX-License-Identifier: MIT
// The game's screens drawn only where they changed look, frame after frame, exactly as when drawn whole: a
// recorded attempt played back, the title and the level map animating, at three window scales.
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
#include <sstream>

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
