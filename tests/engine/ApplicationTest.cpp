// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include "harness/Harness.h"
#include "platform/GameEntry.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Checks the application base class without a real platform: background handling, exit, window
// creation, surface attributes and calls by name. One small subclass supplies only the launch
// method, so the tests exercise the inherited defaults. A fake host takes the platform's place
// where a window is needed, and the director's state shows the effect of the calls that reach it.
class PlainApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class FakeViewHost : public ViewHost {
public:
    bool hasView() const override { return created; }
    bool createWindowView(const std::string& t, int w, int h, float z) override {
        // A second request is refused and leaves the recorded title and size as they were.
        if (created) return false;
        title = t;
        // Records the size after zoom: 360 by 600 at 1.5 would be stored as 540 by 900.
        size = {static_cast<float>(w) * z, static_cast<float>(h) * z};
        created = true;
        return true;
    }
    bool created = false;
    std::string title;
    Size size;
};

TEST(Application, DefaultBackgroundHandlersStopAndRestartTheFrameLoop) {
    Harness h;
    PlainApp app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::instance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::instance().isAnimating());
}

TEST(Application, RequestExitEndsTheDirectorByDefault) {
    Harness h;
    PlainApp app;
    app.requestExit();
    EXPECT_TRUE(Director::instance().isEnded());
}

TEST(Application, ViewIsCreatedThroughTheHostOnce) {
    PlainApp app;
    EXPECT_FALSE(app.hasView());
    EXPECT_FALSE(app.createWindowView("Orbveil", 360, 600, 1.0f));  // no platform yet
    FakeViewHost host;
    app.setViewHost(&host);
    // Setting the host creates nothing by itself; the view appears only with the call below.
    EXPECT_FALSE(app.hasView());
    EXPECT_TRUE(app.createWindowView("Orbveil", 360, 600, 1.0f));
    EXPECT_TRUE(app.hasView());
    EXPECT_EQ(host.title, "Orbveil");
    EXPECT_EQ(host.size, Size(360, 600));
    EXPECT_FALSE(app.createWindowView("Orbveil", 360, 600, 1.0f));
}

TEST(Application, SurfaceAttributesDefaultToWhatTheGameAsksFor) {
    PlainApp app;
    // The fifth value is the depth and the last the multisampling count, as the two checks after
    // the set call show, so the defaults are 24 and 0.
    EXPECT_EQ(app.getDrawingSurfaceAttributes(), (DrawingSurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
    app.setDrawingSurfaceAttributes({5, 6, 5, 0, 16, 0, 4});
    EXPECT_EQ(app.getDrawingSurfaceAttributes().depth, 16);
    EXPECT_EQ(app.getDrawingSurfaceAttributes().multisamplingCount, 4);
}

TEST(Application, HostCallsRunByName) {
    PlainApp app;
    int exits = 0;
    app.hostCalls().add("cppExit", [&exits] { ++exits; });
    EXPECT_TRUE(app.hostCalls().call("cppExit"));
    // An unregistered name reports false and runs nothing, so exits stays at 1.
    EXPECT_FALSE(app.hostCalls().call("skipLoading"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(app.hostCalls().names(), std::vector<std::string>{"cppExit"});
}

TEST(Application, GameEntryDefaultsToNoGame) {
    // The engine's tests link no game: the weak default answers.
    EXPECT_EQ(createGameApplication(), nullptr);
}

}  // namespace
