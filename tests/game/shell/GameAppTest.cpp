// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"

#include "base/GameWide.h"
#include "shell/DesktopHost.h"
#include "shell/GameApp.h"
#include "shell/Loading.h"

#include "persistence/DataManager.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "audio/Audio.h"
#include "files/FileUtils.h"
#include "platform/GameEntry.h"
#include "render/TextureCipher.h"

#include <memory>

using orbveil_test::ShellTest;

namespace {

// Drives GameApp by hand through launch, background and foreground, resizing, closing and host
// commands, and checks the effect on the director, the shared Tool and CallBack values and the
// host. The host inherited from ShellTest answers the game's questions and counts its calls, while
// FakeView takes the place of the window and records each one it is asked to create. Host answers,
// an existing view and the banner setting must be in place before applicationDidFinishLaunching,
// which reads them. Cases that look at the loading screen step a frame after launching.
struct FakeView : ov::ViewHost {
    bool exists = false;
    std::vector<std::string> made;
    bool hasView() const override { return exists; }
    bool createWindowView(const std::string& title, int width, int height, float zoom) override {
        made.push_back(title + " " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(zoom));
        exists = true;
        return true;
    }
};

class GameAppTest : public ShellTest {
protected:
    GameAppTest() {
        // In milliseconds. A test that needs another loading time overwrites this before it
        // launches the app, as the launch copies the answer into Tool::loadingMsTime.
        host.setAnswer("getLoadingTime", 2000);
        app.setViewHost(&view);
    }
    // Members are destroyed in reverse order, so view goes before app. Taking the pointer back
    // here keeps app from holding a view that no longer exists.
    ~GameAppTest() override { app.setViewHost(nullptr); }
    GameApp app;
    FakeView view;
};

}  // namespace

TEST_F(GameAppTest, StartUpConfiguresTheEngineAndRunsTheLoadingScreen) {
    host.setAnswer("getLoadingTime", 300);
    ov::Director::instance().setFrameSize({1080, 2340});
    // The interval, the statistics display and the texture key get values that the launch has to
    // replace, so the checks below cannot pass on settings left from before.
    ov::Director::instance().setAnimationInterval(1.0 / 30);
    ov::Director::instance().setDisplayStats(true);
    ov::setTextureKey(1, 2, 3, 4);

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ov::Director& d = ov::Director::instance();
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls[0].method, "getLoadingTime");
    EXPECT_EQ(Tool::loadingMsTime, 300);
    EXPECT_EQ(Tool::adGapSec, 1);
    // The zoom is written by std::to_string, which gives a float six decimals.
    EXPECT_EQ(view.made, std::vector<std::string>{"Orbveil 360x600 1.000000"});
    EXPECT_EQ(d.getDesignResolution(), ov::Size(720, 1280));
    // The width is fitted to 720, so the height follows the frame's shape: 2340 * 720 / 1080 =
    // 1560.
    EXPECT_EQ(d.getVisibleSize(), ov::Size(720, 1560));
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_NE(ov::textureKey(), (ov::TextureKey{1, 2, 3, 4}));
    ASSERT_FALSE(ov::FileUtils::instance().searchPaths().empty());
    EXPECT_NE(ov::FileUtils::instance().searchPaths().back().find("res"), std::string::npos);
    EXPECT_FLOAT_EQ(CallBack::_adHeight, 93.6f);

    h.stepFrames(1);
    EXPECT_NE(runningLayer<Loading>(), nullptr);
    // This is the 300 ms the host answered, so the loading screen has just run out its time.
    h.stepSeconds(0.3f);
    EXPECT_EQ(Tool::loadingOver, 1);
}

TEST_F(GameAppTest, StartUpKeepsAViewThatExists) {
    view.exists = true;
    app.applicationDidFinishLaunching();
    // An existing view is kept, so createWindowView must not have been called at all.
    EXPECT_TRUE(view.made.empty());
}

TEST_F(GameAppTest, BannerBandIsKeptOnlyWhereTheHostShowsABanner) {
    struct Case {
        bool banner;
        float frameWidth, frameHeight;
        float band;
    };
    // The band is 0.13 of the visible width (720 with the fixed-width fit) under a host's banner, else nothing.
    const Case cases[] = {
        {true, 1080, 2340, 93.6f}, {true, 720, 1280, 93.6f}, {false, 1080, 2340, 0.0f}, {false, 720, 1280, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner << " frame " << c.frameWidth << "x" << c.frameHeight);
        host.setBanner(c.banner);
        ov::Director::instance().setFrameSize({c.frameWidth, c.frameHeight});
        // No case expects -1, so a band left by the previous pass cannot be taken for a new
        // result.
        CallBack::_adHeight = -1;
        app.applicationDidFinishLaunching();
        EXPECT_FLOAT_EQ(CallBack::_adHeight, c.band);
    }
}

TEST_F(GameAppTest, TheDesktopHostShowsTheWholeScreen) {
    DesktopHost desktop;
    HostBridge::install(&desktop);
    app.applicationDidFinishLaunching();
    EXPECT_EQ(CallBack::_adHeight, 0.0f);
    // The fixture's host goes back in before desktop leaves scope, or the bridge would be left
    // with a pointer to a destroyed object.
    HostBridge::install(&host);
}

TEST_F(GameAppTest, AdHeightIsComputedOnceAtStart) {
    app.applicationDidFinishLaunching();
    float band = CallBack::_adHeight;
    ov::Director::instance().setFrameSize({480, 640});
    h.stepFrames(2);
    EXPECT_EQ(CallBack::_adHeight, band);
}

TEST_F(GameAppTest, StartUpWithoutTheLoadingTimeLogsAndEndsTheGame) {
    host.setMissing("getLoadingTime");
    app.applicationDidFinishLaunching();
    EXPECT_EQ(logged("the getLoadingTime method is not exits!"), 1);
    EXPECT_EQ(Tool::loadingMsTime, 2000);
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

TEST_F(GameAppTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    app.applicationDidFinishLaunching();
    h.stepFrames(1);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(ov::Director::instance().isAnimating());
    uint64_t frames = ov::Director::instance().getFrameCount();
    // Five seconds is well past the 2000 ms loading time, so the loading screen would have
    // finished if frames had still been running.
    h.stepSeconds(5);
    EXPECT_EQ(ov::Director::instance().getFrameCount(), frames);
    EXPECT_EQ(Tool::loadingOver, 0);  // the loading timer did not run on meanwhile
    app.applicationWillEnterForeground();
    EXPECT_TRUE(ov::Director::instance().isAnimating());
}

// A phone ends an app in the background without another word, so going there saves what changed; the sound
// is held until the app comes back.
TEST_F(GameAppTest, BackgroundHoldsTheSoundAndSavesWhatChanged) {
    app.applicationDidFinishLaunching();
    h.stepFrames(1);
    DataManager* data = DataManager::getInstance();
    ov::Director::instance().stopAnimation();  // no frame end runs: only the background can save it
    // Adding to the present balance makes a real change whatever the store holds, which leaves
    // something to save.
    data->setMyCoins(data->getMyCoins() + 7);
    ASSERT_TRUE(data->isDirty(DataManager::PAGE_COUNT));
    app.applicationDidEnterBackground();
    EXPECT_FALSE(data->isDirty(DataManager::PAGE_COUNT));
    EXPECT_TRUE(ov::Audio::instance().isPaused());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(ov::Audio::instance().isPaused());
}

TEST_F(GameAppTest, AsksForAFullDrawingSurface) {
    // This call fills in the attributes, so it comes before they are read.
    app.initDrawingSurfaceAttributes();
    const ov::DrawingSurfaceAttributes& a = app.getDrawingSurfaceAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
}

TEST_F(GameAppTest, ClosingTheWindowShowsTheExitScreenThenAsksToExit) {
    app.applicationDidFinishLaunching();
    h.stepFrames(1);
    // Counted before the first request, so that the four nodes added are the sum of both requests.
    size_t children = h.scene()->getChildrenCount();
    app.requestExit();
    app.requestExit();  // a second click adds nothing
    EXPECT_EQ(h.scene()->getChildrenCount(), children + 4);
    // Only the closing screen's own touch and key listeners are left.
    EXPECT_EQ(ov::Director::instance().getEventDispatcher().listenerCount(), 2u);
    // Closing does not end the director itself: the exit screen plays first, then the host is
    // asked to exit.
    EXPECT_FALSE(ov::Director::instance().isEnded());
    h.stepSeconds(0.75f);
    EXPECT_EQ(host.count("exitApp"), 0);
    // The request to the host falls between 0.75 and 0.85 seconds after closing. That is short of
    // the 2000 ms loading time, so loadingOver stays 0 below.
    h.stepSeconds(0.1f);
    EXPECT_EQ(host.count("exitApp"), 1);
    EXPECT_EQ(Tool::loadingOver, 0);
}

TEST_F(GameAppTest, ClosingBeforeAnySceneRunsExitsAtOnce) {
    app.requestExit();
    // No frame is stepped here: without a scene to carry the exit screen, the host is asked within
    // requestExit itself.
    EXPECT_EQ(host.count("exitApp"), 1);
}

TEST_F(GameAppTest, ScriptHostCommandsReachTheEntryPoints) {
    // Vectors compare element by element, so the order of the names counts too.
    EXPECT_EQ(app.hostCalls().names(),
              (std::vector<std::string>{"callcppSeeOverRewardsVideo", "cppExit", "skipLoading"}));
    app.applicationDidFinishLaunching();
    h.stepFrames(1);
    EXPECT_TRUE(app.hostCalls().call("skipLoading"));
    EXPECT_EQ(Tool::loadingOver, 0);  // queued for the next frame
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 1);
    // Skipping leaves the loading screen through a fade, which is already the running scene in the
    // frame that carries out the command.
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_FLOAT_EQ(runningFade()->getDuration(), 0.2f);
}

// Built on ShellTest rather than GameAppTest because createGameApplication makes its own GameApp,
// owned here by the unique_ptr.
TEST_F(ShellTest, DesktopProgramGetsTheGameWithTheDesktopHost) {
    EXPECT_FALSE(gameWide().askBeforeQuit);  // a host activity's back key leaves at once
    std::unique_ptr<ov::Application> game(ov::createGameApplication());
    EXPECT_NE(dynamic_cast<GameApp*>(game.get()), nullptr);
    EXPECT_TRUE(gameWide().askBeforeQuit);  // a desktop window has no system back: the title asks first
    EXPECT_EQ(Tool::getGiftCount(), -1);    // no gift wall on desktop
    // The fixture's host was not asked, so the -1 came from the host that the new game put in its
    // place.
    EXPECT_EQ(host.count("getGiftCount"), 0);
}

TEST_F(GameAppTest, AResizedTitleOrMapIsBuiltAgainAtTheNewSizeOnceItHasSettled) {
    ov::Director& d = ov::Director::instance();
    d.setFrameSize({720, 1280});
    app.applicationDidFinishLaunching();
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    DataManager::getInstance()->loadResource();  // the title's and the map's sprite sheets
    // The title: its settings button keeps 60 units under the top edge.
    d.replaceScene(StartScene::createScene());
    h.stepSeconds(2.0f);  // the title's buttons come in a moment after the title itself
    StartScene* title = runningLayer<StartScene>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->settingsButton, nullptr);
    d.setFrameSize({1536, 2048});  // 3:4, height 960
    h.stepFrames(1);
    d.setFrameSize({1080, 2400});  // still settling: 9:20, height 1600
    h.stepFrames(1);
    EXPECT_EQ(runningLayer<StartScene>(), title) << "rebuilt before the size had settled";
    // With the size unchanged for these frames the title is rebuilt. From here on the old pointer
    // serves only for comparing addresses, since its scene has been replaced.
    h.stepFrames(3);
    StartScene* again = runningLayer<StartScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, title);
    h.stepSeconds(2.0f);
    ASSERT_NE(again->settingsButton, nullptr);
    // The height 1600 belongs to the last size; a title built for the size in between, 960 high,
    // would have its button at 900.
    EXPECT_FLOAT_EQ(again->settingsButton->getPositionY(), 1600 - 60);

    // The map, scrolled up a page: rebuilt at the new size, scrolled as it was.
    d.replaceScene(LevelSelectScene::createScene());
    h.stepFrames(2);
    LevelSelectScene* map = runningLayer<LevelSelectScene>();
    ASSERT_NE(map, nullptr);
    map->container->setPosition(0, static_cast<float>(map->adjustY(-LevelSelectScene::kPageHeight)));
    // Read back from the node because adjustY decides the final position, and saved before the
    // resize because the map is then replaced.
    const float scrolled = map->container->getPositionY();
    d.setFrameSize({400, 600});  // 2:3, height 1080
    h.stepFrames(4);
    LevelSelectScene* rebuilt = runningLayer<LevelSelectScene>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, map);
    EXPECT_FLOAT_EQ(rebuilt->container->getPositionY(), scrolled);
    ov::Node* back = h.findByName("back");
    ASSERT_NE(back, nullptr);
    // The frame gives 600 * 720 / 400 = 1080 units of height, and the back button sits 10 below
    // the top.
    EXPECT_FLOAT_EQ(back->getPositionY(), 1080 - 10);
}

// The loading screen follows a resize in place (built again, it would start its timers again): the start picture
// covers the whole visible area and the loading face lies wholly inside it, at every frame shape.
TEST_F(GameAppTest, TheLoadingScreenIsLaidOutAgainInPlaceAfterAResizeItsTimerRunningOn) {
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    ov::Director& d = ov::Director::instance();
    d.setFrameSize({720, 1280});
    app.applicationDidFinishLaunching();
    h.stepFrames(1);
    Loading* loading = runningLayer<Loading>();
    ASSERT_NE(loading, nullptr);
    // With the width fitted to 720 the visible heights are 960, 960, 1600, 1680, 405 and 1080. The
    // first two share a shape but differ in pixels, and the wide frame leaves the least height for
    // the face.
    const ov::Size frames[] = {{1536, 2048}, {768, 1024}, {1080, 2400}, {900, 2100}, {1920, 1080}, {400, 600}};
    for (const ov::Size& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        d.setFrameSize(frame);
        h.stepFrames(4);
        ASSERT_EQ(runningLayer<Loading>(), loading) << "the loading screen was built again";
        const ov::Size visible = d.getVisibleSize();
        ov::Node* start = loading->getChildByName(Loading::kStartPictureName);
        ASSERT_NE(start, nullptr);
        const ov::Rect cover = start->getBoundingBox();
        // The picture may reach past the edges but must not stop short of one, so these bounds run
        // opposite to those for the face below.
        EXPECT_LE(cover.minX(), 0.0f);
        EXPECT_LE(cover.minY(), 0.0f);
        EXPECT_GE(cover.maxX(), visible.width);
        EXPECT_GE(cover.maxY(), visible.height) << "the start picture leaves the top uncovered";
        int faces = 0;
        // Two faces bear the same name, one directly under the scene and one under the loading
        // layer, and a resize has to move both.
        for (ov::Node* holder : {static_cast<ov::Node*>(h.scene()), static_cast<ov::Node*>(loading)}) {
            ov::Node* face = holder->getChildByName(Loading::kLoadFaceName);
            ASSERT_NE(face, nullptr);
            const ov::Rect box = face->getBoundingBox();
            // An empty box would pass the four edge checks below without showing anything.
            ASSERT_GT(box.size.height, 0.0f);
            EXPECT_GE(box.minX(), 0.0f);
            EXPECT_GE(box.minY(), 0.0f);
            EXPECT_LE(box.maxX(), visible.width);
            EXPECT_LE(box.maxY(), visible.height);
            // For example, a visible height of 1600 puts the face at 352.
            EXPECT_FLOAT_EQ(face->getPositionY(), visible.height * 0.22f);
            ++faces;
        }
        EXPECT_EQ(faces, 2);
    }
    // Only 25 frames have been stepped so far, about 0.4 seconds at 60 a second, against a loading
    // time of 2000 ms.
    EXPECT_EQ(Tool::loadingOver, 0);
    h.stepSeconds(2.0f);
    EXPECT_EQ(Tool::loadingOver, 1) << "the loading time counts from the start, not from the last resize";
}
