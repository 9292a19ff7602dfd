// SPDX-License-Identifier: MIT
#include "desktop/DesktopRunner.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "platform/Clipboard.h"
#include "platform/FramePacer.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ov;

namespace {

Color4B pixelAt(SDL_Surface* png, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    Uint32 v = 0;
    SDL_LockSurface(png);
    std::memcpy(&v, static_cast<Uint8*>(png->pixels) + y * png->pitch + x * png->format->BytesPerPixel,
                png->format->BytesPerPixel);
    SDL_UnlockSurface(png);
    SDL_GetRGB(v, png->format, &r, &g, &b);
    return Color4B(r, g, b, 255);
}

// Fills its content rectangle with one colour.
class Block : public Node {
public:
    void draw(Renderer& r, const AffineTransform& toWorld) override {
        r.drawSolidRect(toWorld, Rect({0, 0}, getContentSize()), Color4B(200, 30, 40, 255), 0);
    }
};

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
    std::function<void(int frame)> perFrame;  // called in every frame, counting from 1

    bool applicationDidFinishLaunching() override {
        hadViewAtLaunch = hasView();
        if (view.width > 0 &&
            !createWindowView("Probe", static_cast<int>(view.width), static_cast<int>(view.height), zoom))
            return false;
        hostCalls().add("skipLoading", [this] { events.push_back("skip"); });
        hostCalls().add("cppExit", [] { Director::instance().end(); });
        Director::instance().setDesignResolution({720, 1280});
        Scene* scene = Scene::create();
        auto* block = createAuto<Block>();
        block->setContentSize({360, 640});  // the left half of the design width
        scene->addChild(block);
        scene->schedule(
            [this](float dt) {
                dts.push_back(dt);
                frameSeen = Director::instance().getFrameSize();
                if (perFrame) perFrame(static_cast<int>(dts.size()));
            },
            "probe");
        auto* keys = KeyboardListener::create();
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            events.push_back("key " + std::to_string(static_cast<int>(k)));
        };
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
    EXPECT_EQ(app.frameSeen, Size(360, 600));                    // the default window the runner made after launch
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);  // scenes are gone when the run ends
}

TEST_F(DesktopRunnerTest, FramesSteppedOneAtATimeRunAsTheWholeRunDoes) {
    // The browser calls one frame at a time; the frames, their intervals and the end are those of run().
    ProbeApp app;
    DesktopRunner runner(headless(3));
    ASSERT_TRUE(runner.begin(app));
    EXPECT_TRUE(app.dts.empty());
    int calls = 0;
    while (runner.frame(app)) ++calls;
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(app.dts.size(), 3u);
    for (float dt : app.dts) EXPECT_EQ(dt, static_cast<float>(1.0 / 60.0));
    EXPECT_FALSE(runner.frame(app)) << "a run that is over stays over";
    EXPECT_EQ(runner.end(app), 0);
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);

    ProbeApp failing;
    failing.launchResult = false;
    DesktopRunner second(headless(3));
    EXPECT_FALSE(second.begin(failing));
    EXPECT_EQ(second.run(failing), 1);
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
    EXPECT_EQ(pixelAt(png, 90, 500), Color4B(200, 30, 40, 255));  // the block: left half, bottom 640 units
    EXPECT_EQ(pixelAt(png, 270, 500), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixelAt(png, 90, 100), Color4B(0, 0, 0, 255));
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

TEST_F(DesktopRunnerTest, InterruptTerminateAndHangUpEndTheRunCleanlyAfterTheFrameTheyCameIn) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ProbeApp app;
        app.perFrame = [signal](int frame) {
            if (frame == 3) std::raise(signal);
        };
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        DesktopRunner runner(headless(-1));  // no end of its own: only the signal stops it
        EXPECT_EQ(runner.run(app), 0);
        EXPECT_EQ(app.dts.size(), 3u);
        EXPECT_EQ(runner.stopSignal(), signal);
        EXPECT_EQ(Director::instance().getRunningScene(), nullptr);  // the scenes went, saving on their way out
        // After the run the signal does what it did before.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, before.sa_handler);
    }
    // A run after one that a signal ended starts afresh.
    ProbeApp app;
    DesktopRunner runner(headless(4));
    EXPECT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.dts.size(), 4u);
    EXPECT_EQ(runner.stopSignal(), 0);
}

// Needs a display (run the tests under xvfb-run to include it); skipped without one.
TEST_F(DesktopRunnerTest, WindowRunShowsTheSceneAndItsScreenshot) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    ProbeApp app;
    RunOptions o;
    o.frames = 3;
    o.screenshot = file("window.png");
    o.scriptPath = file("win.txt", "wait 2\nkey return\n");
    DesktopRunner runner(o);
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.dts.size(), 2u);
    EXPECT_EQ(app.events, std::vector<std::string>{"key 10"});
    EXPECT_GE(runner.startupMs(), 0.0);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    ASSERT_GE(png->w, 360);  // a high-DPI screen gives more pixels
    EXPECT_EQ(pixelAt(png, png->w / 4, png->h * 5 / 6), Color4B(200, 30, 40, 255));
    EXPECT_EQ(pixelAt(png, png->w * 3 / 4, png->h * 5 / 6), Color4B(0, 0, 0, 255));
    SDL_FreeSurface(png);
}

// What the game puts on the clipboard in a window run is the system's; headless it stays in the program, which
// starts each run with an empty clipboard of its own. Needs a display (xvfb-run); skipped without one.
TEST_F(DesktopRunnerTest, AWindowRunSharesTheSystemClipboardAndAHeadlessOneKeepsItsOwn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    struct Seen {
        bool put = false;
        std::optional<std::string> atStart, back, system;
    };
    auto run = [&](RunOptions o) {
        Seen seen;
        ProbeApp app;
        app.perFrame = [&](int frame) {
            if (frame != 1) return;
            seen.atStart = Clipboard::instance().text();
            seen.put = Clipboard::instance().setText("ov-from-the-game");
            seen.back = Clipboard::instance().text();
            if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
                char* held = SDL_GetClipboardText();
                seen.system = std::string(held);
                SDL_free(held);
            }
        };
        DesktopRunner runner(std::move(o));
        EXPECT_EQ(runner.run(app), 0);
        return seen;
    };
    Clipboard::instance().setText("left over from before");
    const Seen headlessRun = run(headless(2));
    EXPECT_EQ(headlessRun.atStart, std::nullopt);
    EXPECT_TRUE(headlessRun.put);
    EXPECT_EQ(headlessRun.back, "ov-from-the-game");
    EXPECT_EQ(headlessRun.system, std::nullopt);
    RunOptions window;
    window.frames = 2;
    const Seen windowRun = run(window);
    EXPECT_TRUE(windowRun.put);
    EXPECT_EQ(windowRun.back, "ov-from-the-game");
    EXPECT_EQ(windowRun.system, "ov-from-the-game");
    EXPECT_EQ(Clipboard::instance().text(), std::nullopt) << "the system's clipboard goes with the window";
}

// Records what the game sees of the window's events.
class WindowEventsApp : public ProbeApp {
public:
    std::vector<std::string> seen;
    int exits = 0;
    void requestExit() override {
        ++exits;
        Director::instance().end();
    }
    void applicationDidEnterBackground() override {
        seen.push_back("background");
        ProbeApp::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        seen.push_back("foreground");
        ProbeApp::applicationWillEnterForeground();
    }
    bool applicationDidFinishLaunching() override {
        if (!ProbeApp::applicationDidFinishLaunching()) return false;
        auto* touch = TouchListener::create();
        auto at = [this](const char* what, Touch* t) {
            seen.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                           std::to_string(static_cast<int>(std::lround(t->getLocation().x))) + "," +
                           std::to_string(static_cast<int>(std::lround(t->getLocation().y))));
        };
        touch->onTouchBegan = [at](Touch* t, Event*) {
            at("began", t);
            return true;
        };
        touch->onTouchEnded = [at](Touch* t, Event*) { at("ended", t); };
        Director::instance().getEventDispatcher().addListenerWithFixedPriority(touch, 1);
        return true;
    }
};

void push(SDL_Event e) { SDL_PushEvent(&e); }

// Events pushed during frame n are read at the start of frame n + 1.
void pushWindowEvents(int frame) {
    SDL_Event e{};
    switch (frame) {
    case 1:
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 90;   // a quarter of the 360-point width: design x 180
        e.button.y = 500;  // 100 points above the bottom of 600: design y 200
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
        break;
    case 2:
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
        break;
    case 3:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        push(e);
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        push(e);
        break;
    case 4:
        e.type = SDL_QUIT;
        push(e);
        break;
    default: break;
    }
}

TEST_F(DesktopRunnerTest, WindowEventsBecomeTouchesKeysBackgroundAndExit) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    WindowEventsApp app;
    app.perFrame = pushWindowEvents;
    RunOptions o;
    o.frames = 40;
    DesktopRunner runner(o);
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(app.seen, (std::vector<std::string>{"began 0 180,200", "ended 0 180,200", "background", "foreground"}));
    EXPECT_EQ(app.events, std::vector<std::string>{"key 6"});
    EXPECT_EQ(app.dts.size(), 4u);  // the close button ended the run long before its 40 frames
}

TEST(DesktopRunnerWindow, FirstWindowIsAbout85PercentOfTheDisplayHeight) {
    struct Case {
        int display, usable;
        Size expected;
    };
    const Case cases[] = {
        {1080, 1040, Size(551, 918)},  // a common desktop: 918 = 0.85 × 1080, proportions of 360 × 600
        {2160, 2100, Size(1102, 1836)},
        {800, 650, Size(390, 650)},  // tall panels: the usable height caps it
        {0, 0, Size(360, 600)},      // display unknown: the game's own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(DesktopRunner::firstWindowSize(360, 600, c.display, c.usable), c.expected);
    }
}

// A key pressed with `mod` held and released with `upMod` (Alt may be let go first).
void pushKey(SDL_Keycode key, Uint16 mod = 0, Uint16 upMod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    push(e);
    e.type = SDL_KEYUP;
    e.key.keysym.mod = upMod;
    push(e);
}

// A resized window is saved once the resize has settled, while the game still runs: a kill after it keeps
// the new size.
TEST_F(DesktopRunnerTest, AResizedWindowIsSavedOnceItSettlesNotOnlyAtTheEnd) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const std::string settings = harness_.writableDir() + "config/settings.json";
    WindowPlacement first;
    int savedWidthDuringRun = -1;
    {
        ProbeApp app;
        app.view = Size(360, 600);
        RunOptions o;
        o.frames = 150;
        o.settingsPath = settings;
        DesktopRunner runner(o);
        app.perFrame = [&](int frame) {
            if (frame == 2) {
                first = runner.placement();
                SDL_Window* window = nullptr;
                for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
                ASSERT_NE(window, nullptr);
                SDL_SetWindowSize(window, first.width + 40, first.height + 40);
            } else if (frame == 140) {
                DesktopSettings during(settings);
                if (during.load()) savedWidthDuringRun = during.window().width;
            }
        };
        ASSERT_EQ(runner.run(app), 0);
    }
    EXPECT_EQ(savedWidthDuringRun, first.width + 40) << "the settled size is in the file before the run ends";
}

TEST_F(DesktopRunnerTest, F11AndAltReturnToggleFullscreenAndTheWindowIsRemembered) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    // The display as the first window finds it, read by the run's own video system on its first frame (before
    // F11; after the run the window system may still be settling back from fullscreen). A separate start of SDL
    // before the run may end on another video system than the run's (SDL falls through its list when one
    // cannot connect), and its display then is not the window's.
    SDL_DisplayMode mode{};
    std::string driver;
    const std::string settings = harness_.writableDir() + "config/settings.json";
    WindowPlacement first;
    bool fullscreenSeen = false;
    Size fullFrame;
    {
        ProbeApp app;
        app.view = Size(360, 600);
        RunOptions o;
        o.frames = 60;  // a second: the window system takes a few frames to resize
        o.settingsPath = settings;
        DesktopRunner runner(o);
        app.perFrame = [&](int frame) {
            if (frame == 1) {
                first = runner.placement();
                ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
                if (const char* name = SDL_GetCurrentVideoDriver()) driver = name;
                pushKey(SDLK_F11);
            } else if (frame == 20) {
                fullscreenSeen = runner.isFullscreen();
                fullFrame = runner.outputPixels();
                pushKey(SDLK_RETURN, KMOD_LALT);  // Alt let go before Return: still no Return for the game
            }
        };
        ASSERT_EQ(runner.run(app), 0);
        EXPECT_FALSE(runner.isFullscreen());
        EXPECT_TRUE(app.events.empty()) << "the window's keys never reach the game: " << app.events[0];
    }
    EXPECT_NEAR(first.height, mode.h * 0.85, 2.0) << "video system " << driver;
    EXPECT_NEAR(first.width, first.height * 0.6, 1.0);
    EXPECT_TRUE(fullscreenSeen);
    EXPECT_GE(fullFrame.height, static_cast<float>(mode.h)) << "fullscreen covers the display";

    DesktopSettings saved(settings);
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.window().width, first.width);
    EXPECT_EQ(saved.window().height, first.height);
    EXPECT_FALSE(saved.window().fullscreen);

    // The next run comes back as it was left: here fullscreen, with its windowed size kept for later.
    WindowPlacement left = saved.window();
    left.width = 300;
    left.height = 500;
    left.fullscreen = true;
    saved.setWindow(left);
    ASSERT_TRUE(saved.save());
    {
        ProbeApp app;
        app.view = Size(360, 600);
        RunOptions o;
        o.frames = 40;
        o.settingsPath = settings;
        DesktopRunner runner(o);
        bool startedFullscreen = false;
        app.perFrame = [&](int frame) {
            if (frame == 1) {
                startedFullscreen = runner.isFullscreen();
                pushKey(SDLK_F11);
            }
        };
        ASSERT_EQ(runner.run(app), 0);
        EXPECT_TRUE(startedFullscreen);
        EXPECT_FALSE(runner.isFullscreen());
        EXPECT_EQ(runner.placement().width, 300);
        EXPECT_EQ(runner.placement().height, 500);
    }
}

// The game hears of the settings file, and what it changes there while it runs (the pause
// menu's reduce-motion switch) is still in the file after the window's own save at exit.
TEST_F(DesktopRunnerTest, GameTakesItsSettingsBeforeLaunchAndItsChangeOutlivesTheExit) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const std::string settings = harness_.writableDir() + "config/settings.json";
    {
        DesktopSettings file(settings);
        file.setReduceMotion(true);
        ASSERT_TRUE(file.save());
    }
    ProbeApp app;
    app.view = Size(360, 600);
    RunOptions o;
    o.frames = 10;
    o.settingsPath = settings;
    bool seenOn = false;
    DesktopSettings* kept = nullptr;
    o.settingsLoaded = [&](DesktopSettings& s) {
        seenOn = s.reduceMotion();
        kept = &s;
    };
    DesktopRunner runner(o);
    app.perFrame = [&](int frame) {
        if (frame == 2 && kept) kept->setReduceMotion(false);  // the player turns it off
    };
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_TRUE(seenOn);
    DesktopSettings saved(settings);
    ASSERT_TRUE(saved.load());
    EXPECT_FALSE(saved.reduceMotion());
}

// Counts every key press (repeats included) besides the releases the probe records.
class KeyPressApp : public ProbeApp {
public:
    std::vector<int> presses;
    bool applicationDidFinishLaunching() override {
        if (!ProbeApp::applicationDidFinishLaunching()) return false;
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { presses.push_back(static_cast<int>(k)); };
        Director::instance().getEventDispatcher().addListenerWithFixedPriority(keys, 1);
        return true;
    }
};

TEST_F(DesktopRunnerTest, WheelNotchesAndKeyRepeatsReachTheGameAsPresses) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    KeyPressApp app;
    app.perFrame = [](int frame) {
        if (frame != 1) return;
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = 2;  // two notches away from the player
        push(e);
        e.wheel.y = 1;
        e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: one notch toward
        push(e);
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_LEFT;
        push(e);
        e.key.repeat = 1;  // held: the system repeats it
        push(e);
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        push(e);
        e.key.keysym.sym = SDLK_BACKSPACE;
        e.type = SDL_KEYDOWN;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    };
    RunOptions o;
    o.frames = 5;
    DesktopRunner runner(o);
    ASSERT_EQ(runner.run(app), 0);
    const int up = static_cast<int>(KeyCode::WheelUp), down = static_cast<int>(KeyCode::WheelDown);
    const int left = static_cast<int>(KeyCode::Left), back = static_cast<int>(KeyCode::Back);
    EXPECT_EQ(app.presses, (std::vector<int>{up, up, down, left, left, back}));
    EXPECT_EQ(app.events, (std::vector<std::string>{"key " + std::to_string(up), "key " + std::to_string(up),
                                                    "key " + std::to_string(down), "key " + std::to_string(left),
                                                    "key " + std::to_string(back)}));
}

// Window frames become whole steps of game time (each step its own 1/60 s, so that a level plays the same
// whatever the display does and a replay repeats the steps): game time keeps up with real time, and a stall
// is not passed on whole.
TEST(DesktopRunner, WindowFramesRunWholeFramesOfGameTime) {
    const double f = 1.0 / 60.0;
    struct Case {
        const char* what;
        std::vector<double> elapsed;
        std::vector<int> steps;
    };
    const std::vector<Case> cases = {
        {"a steady 60 Hz", {f, f, f, f}, {1, 1, 1, 1}},
        {"jitter around 60 Hz", {f * 1.3, f * 0.7, f * 1.4, f * 0.6}, {1, 1, 1, 1}},
        {"a 30 Hz display", {2 * f, 2 * f, 2 * f}, {2, 2, 2}},
        {"a 50 Hz display", {0.02, 0.02, 0.02, 0.02, 0.02, 0.02}, {1, 1, 1, 1, 2, 1}},
        {"a stall of a second", {1.0, f}, {15, 1}},
        {"a frame at once after another", {0.0, f}, {0, 1}},
    };
    for (const Case& c : cases) {
        ov::FramePacer pacer(f);
        double now = 100.0;
        pacer.advance(now);  // the first frame's own step
        std::vector<int> steps;
        double real = 0, game = 0;
        for (double e : c.elapsed) {
            now += e;
            steps.push_back(pacer.advance(now));
            real += e;
            game += steps.back() * f;
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        if (real < 0.5) {
            EXPECT_NEAR(game, real, f) << c.what;  // game time keeps up with real time
        }
    }
}

}  // namespace
