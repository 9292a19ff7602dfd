// SPDX-License-Identifier: MIT
#include "platform/DesktopRunner.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Scene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ov;

namespace {

// Counts frames and what reaches the scene; the view is made at `view` unless it is empty.
class ProbeApp : public Application {
public:
    Size view{};
    float zoom = 1.0f;
    bool launchResult = true;
    std::vector<float> dts;
    std::vector<std::string> events;
    Size frameSeen;
    bool hadViewAtLaunch = true;

    bool applicationDidFinishLaunching() override {
        hadViewAtLaunch = hasView();
        if (view.width > 0 && !createWindowView("Probe", static_cast<int>(view.width), static_cast<int>(view.height), zoom))
            return false;
        hostCalls().add("skipLoading", [this] { events.push_back("skip"); });
        hostCalls().add("cppExit", [] { Director::instance().end(); });
        Director::instance().setDesignResolution({720, 1280});
        Scene* scene = Scene::create();
        scene->schedule([this](float dt) {
            dts.push_back(dt);
            frameSeen = Director::instance().getFrameSize();
        }, "probe");
        auto* keys = KeyboardListener::create();
        keys->onKeyReleased = [this](KeyCode k, Event*) { events.push_back("key " + std::to_string(static_cast<int>(k))); };
        Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, scene);
        Director::instance().runScene(scene);
        return launchResult;
    }
};

class DesktopRunnerTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text = {}) {
        std::string path = harness_.writableDir() + name;
        if (!text.empty()) {
            EXPECT_TRUE(FileUtils::instance().writeString(path, text));
        }
        return path;
    }
    static RunOptions headless(long frames) {
        RunOptions o;
        o.headless = true;
        o.frames = frames;
        return o;
    }
    Harness harness_;
};

TEST_F(DesktopRunnerTest, HeadlessFramesRunWithTheExactInterval) {
    ProbeApp app;
    DesktopRunner runner(headless(5));
    EXPECT_EQ(runner.run(app), 0);
    ASSERT_EQ(app.dts.size(), 5u);
    for (float dt : app.dts) EXPECT_EQ(dt, static_cast<float>(1.0 / 60.0));
    EXPECT_FALSE(app.hadViewAtLaunch);
    EXPECT_EQ(app.frameSeen, Size(360, 600));  // the default window the runner made after launch
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);  // scenes are gone when the run ends
}

TEST_F(DesktopRunnerTest, ViewTheGameAsksForSetsTheFrameSize) {
    ProbeApp app;
    app.view = {400, 300};
    app.zoom = 2.0f;
    DesktopRunner runner(headless(1));
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.frameSeen, Size(800, 600));
}

TEST_F(DesktopRunnerTest, FailedLaunchFailsTheRun) {
    ProbeApp app;
    app.launchResult = false;
    DesktopRunner runner(headless(5));
    EXPECT_EQ(runner.run(app), 1);
    EXPECT_TRUE(app.dts.empty());
}

TEST_F(DesktopRunnerTest, ScreenshotAtExitHasTheFrameSize) {
    ProbeApp app;
    RunOptions o = headless(2);
    o.screenshot = file("shot.png");
    DesktopRunner runner(o);
    ASSERT_EQ(runner.run(app), 0);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 360);
    EXPECT_EQ(png->h, 600);
    SDL_FreeSurface(png);
}

TEST_F(DesktopRunnerTest, UnwritableScreenshotFailsTheRun) {
    ProbeApp app;
    RunOptions o = headless(1);
    o.screenshot = "/nonexistent-dir/shot.png";
    DesktopRunner runner(o);
    EXPECT_EQ(runner.run(app), 1);
}

TEST_F(DesktopRunnerTest, ScriptDrivesTheRunAndEndsIt) {
    ProbeApp app;
    RunOptions o = headless(-1);
    o.scriptPath = file("qa.txt", "wait 2\nkey back\nhost skipLoading\nwait 1\nscreenshot " + file("mid.png") + "\n");
    DesktopRunner runner(o);
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.dts.size(), 3u);
    EXPECT_EQ(app.events, (std::vector<std::string>{"key 6", "skip"}));
    EXPECT_TRUE(FileUtils::instance().isFileExist(file("mid.png")));
}

TEST_F(DesktopRunnerTest, FramesLimitStopsALongerScript) {
    ProbeApp app;
    RunOptions o = headless(4);
    o.scriptPath = file("long.txt", "wait 100\n");
    DesktopRunner runner(o);
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.dts.size(), 4u);
}

TEST_F(DesktopRunnerTest, BadScriptFailsBeforeAnyFrame) {
    ProbeApp app;
    RunOptions o = headless(-1);
    o.scriptPath = file("bad.txt", "wait 1\nhost noSuchCall\n");
    DesktopRunner runner(o);
    EXPECT_EQ(runner.run(app), 1);
    EXPECT_TRUE(app.dts.empty());
    EXPECT_EQ(runner.script().errorLine(), 2);
}

TEST_F(DesktopRunnerTest, GameEndingStopsTheRun) {
    ProbeApp app;
    RunOptions o = headless(100);
    o.scriptPath = file("exit.txt", "wait 2\nhost cppExit\nwait 50\n");
    DesktopRunner runner(o);
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.dts.size(), 2u);
}

}  // namespace
