// SPDX-License-Identifier: MIT
#include "platform/ScriptRunner.h"

#include "desktop/ScriptCommands.h"
#include "harness/Harness.h"
#include "input/GamepadKeys.h"
#include "platform/HostCalls.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ov;

namespace {

// A runner with the standard commands, a host table and a fake screenshot writer that records
// paths. The writer captures `this`, so a fixture must stay where it was built and not be copied.
struct ScriptFixture {
    ScriptRunner runner;
    HostCalls host;
    std::vector<std::string> shots;
    // Read at each screenshot, so a test may change it after construction. The path is recorded
    // even when the shot is made to fail.
    bool shotsSucceed = true;
    ScriptFixture() {
        // Host names are checked when a script is loaded, so this one has to be registered for
        // scripts that use it to load at all.
        host.add("skipLoading", [] {});
        installStandardCommands(runner, host, [this](const std::string& p) {
            shots.push_back(p);
            return shotsSucceed;
        });
    }
};

struct BadCase {
    const char* script;
    int line;
    const char* message;  // part of the error text
};

TEST(ScriptRunner, AcceptsEveryStandardCommandWithCommentsAndBlankLines) {
    ScriptFixture f;
    // The script is loaded and never advanced, so no scene is needed to receive the taps. It
    // covers fractions, negative numbers, exponents, a leading tab, a comment after a command and
    // a line ending in \r\n.
    const char* script =
        "# a QA walk\n"
        "\n"
        "wait 3\n"
        "tap 360 640   # middle of the screen\n"
        "down 10.5 -2\n"
        "move 1e2 20\n"
        "up 100 20\n"
        "key back\n"
        "key return\n"
        "\t screenshot /tmp/x.png\n"
        "host skipLoading\n"
        "wait 0\r\n";
    EXPECT_TRUE(f.runner.load(script, "walk.txt")) << f.runner.error();
    // Lines count from 1, so 0 means that there is no error.
    EXPECT_EQ(f.runner.errorLine(), 0);
}

TEST(ScriptRunner, BadLinesReportTheirLineNumber) {
    const BadCase cases[] = {
        {"tapp 1 2\n", 1, "unknown command \"tapp\""},
        {"wait 1\n\n# ok\nwait\n", 4, "wait N"},
        {"wait -1\n", 1, "wait N"},
        {"wait 1.5\n", 1, "wait N"},
        {"wait 2x\n", 1, "wait N"},
        {"wait 1 2\n", 1, "wait N"},
        {"tap 1\n", 1, "tap X Y"},
        {"tap 1 2 3\n", 1, "tap X Y"},
        {"wait 1\ntap x 2\n", 2, "tap X Y"},
        {"down nan 2\n", 1, "down X Y"},
        {"move inf 2\n", 1, "move X Y"},
        {"up 1 2junk\n", 1, "up X Y"},
        {"key escape\n", 1, "key NAME [down|up]"},
        {"key\n", 1, "key NAME [down|up]"},
        {"key Back\n", 1, "key NAME [down|up]"},
        {"key left sideways\n", 1, "key NAME [down|up]"},
        {"key left down up\n", 1, "key NAME [down|up]"},
        {"pad\n", 1, "pad BUTTON [down|up]"},
        {"pad z\n", 1, "pad BUTTON [down|up]"},
        {"pad a twice\n", 1, "pad BUTTON [down|up]"},
        {"stick 1\n", 1, "stick X Y"},
        {"stick 0 1.5\n", 1, "from -1 to 1"},
        {"stick nan 0\n", 1, "stick X Y"},
        {"screenshot\n", 1, "screenshot FILE"},
        {"screenshot a b\n", 1, "screenshot FILE"},
        {"frame 720\n", 1, "frame WIDTH HEIGHT"},
        {"frame 0 720\n", 1, "frame WIDTH HEIGHT"},
        {"frame 720 8193\n", 1, "frame WIDTH HEIGHT"},
        {"frame 720.5 1280\n", 1, "frame WIDTH HEIGHT"},
        {"host\n", 1, "host NAME"},
        {"wait 1\nwait 1\nhost cppExit\n", 3, "unknown host call \"cppExit\""},
        {"TAP 1 2\n", 1, "unknown command"},
    };
    for (const BadCase& c : cases) {
        ScriptFixture f;
        EXPECT_FALSE(f.runner.load(c.script, "s.txt")) << c.script;
        EXPECT_EQ(f.runner.errorLine(), c.line) << c.script;
        EXPECT_NE(f.runner.error().find(c.message), std::string::npos) << c.script << " -> " << f.runner.error();
        // rfind() with position 0 matches only at the start, so the message has to begin with the
        // script name and line, as in "s.txt:4: ".
        EXPECT_EQ(f.runner.error().rfind("s.txt:" + std::to_string(c.line) + ": ", 0), 0u) << f.runner.error();
        // A failed load leaves the runner in the Failed state, so a caller that goes on to
        // advance() still sees the failure.
        EXPECT_EQ(f.runner.advance(), ScriptRunner::Status::Failed);
    }
}

TEST(ScriptRunner, FrameResizesThroughTheProgramOrFailsWhereItCannot) {
    ScriptFixture none;  // a program that gives no way to resize
    // The command loads even though the program cannot resize; the failure comes when the line is
    // run.
    ASSERT_TRUE(none.runner.load("frame 1920 1080\n"));
    EXPECT_EQ(none.runner.advance(), ScriptRunner::Status::Failed);
    EXPECT_NE(none.runner.error().find("cannot change its frame"), std::string::npos) << none.runner.error();

    std::vector<std::pair<int, int>> asked;
    std::string answer;
    ScriptRunner runner;
    HostCalls host;
    // The callback captures `answer` by reference, so the test can change the reply between two
    // scripts. The text it returns as a failure ends up in the runner's error.
    installStandardCommands(runner, host, nullptr, nullptr, [&](int w, int h) {
        asked.emplace_back(w, h);
        return answer;
    });
    // Both resizes run within one advance(), as no wait separates them. 1 and 8192 are the
    // smallest and largest sides accepted.
    ASSERT_TRUE(runner.load("frame 1 8192\nframe 1280 720\n"));
    EXPECT_EQ(runner.advance(), ScriptRunner::Status::Finished);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 8192}, {1280, 720}}));
    answer = "no surface";
    // The same runner takes a new script after finishing the last one.
    ASSERT_TRUE(runner.load("frame 400 600\n"));
    EXPECT_EQ(runner.advance(), ScriptRunner::Status::Failed);
    EXPECT_NE(runner.error().find("no surface"), std::string::npos) << runner.error();
}

// load() checks every line before anything runs. The first line is valid, yet its screenshot is
// not taken, even when advance() is called after the failed load.
TEST(ScriptRunner, NothingRunsWhenALaterLineIsBad) {
    ScriptFixture f;
    EXPECT_FALSE(f.runner.load("screenshot a.png\nbogus\n"));
    f.runner.advance();
    EXPECT_TRUE(f.shots.empty());
}

TEST(ScriptRunner, WaitRunsExactlyThatManyFramesBeforeTheNextLine) {
    ScriptFixture f;
    ASSERT_TRUE(f.runner.load("screenshot a\nwait 3\nscreenshot b\nwait 0\nscreenshot c\n"));
    int frames = 0;
    std::vector<int> shotAtFrame;
    size_t seen = 0;
    // Each Running result stands for one frame. The first advance() takes `a` and starts the wait,
    // and Running comes back three times while `frames` goes from 0 to 3. The fourth call takes
    // `b`, passes `wait 0` without giving up a frame, takes `c` and finishes.
    while (f.runner.advance() == ScriptRunner::Status::Running) {
        for (; seen < f.shots.size(); ++seen) shotAtFrame.push_back(frames);
        ++frames;  // the frame the program would run now
    }
    // The last advance() returns Finished and so skips the loop body; the shots it took are
    // collected here, at frame 3.
    for (; seen < f.shots.size(); ++seen) shotAtFrame.push_back(frames);
    EXPECT_EQ(f.runner.status(), ScriptRunner::Status::Finished);
    EXPECT_EQ(f.shots, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(shotAtFrame, (std::vector<int>{0, 3, 3}));
    EXPECT_EQ(frames, 3);
}

TEST(ScriptRunner, EmptyScriptFinishesAtOnce) {
    ScriptFixture f;
    // A script with nothing but comments and blank lines is valid, and its first advance()
    // finishes it.
    ASSERT_TRUE(f.runner.load("# nothing\n\n"));
    EXPECT_EQ(f.runner.advance(), ScriptRunner::Status::Finished);
}

TEST(ScriptRunner, FailingStepStopsTheScriptAtItsLine) {
    ScriptFixture f;
    f.shotsSucceed = false;
    ASSERT_TRUE(f.runner.load("wait 1\n\nscreenshot /nope/x.png\nscreenshot y.png\n", "qa"));
    EXPECT_EQ(f.runner.advance(), ScriptRunner::Status::Running);
    EXPECT_EQ(f.runner.advance(), ScriptRunner::Status::Failed);
    EXPECT_EQ(f.runner.errorLine(), 3);
    EXPECT_EQ(f.runner.error(), "qa:3: cannot write the screenshot /nope/x.png");
    EXPECT_EQ(f.shots.size(), 1u);
}

TEST(ScriptRunner, RegisteredCommandsExtendTheTable) {
    ScriptFixture f;
    std::vector<std::string> dumped;
    // A command works in two stages. This function runs while the script loads, checks the words
    // after the command name and returns the action; the action runs later, from advance(). On bad
    // arguments it fills `error` and returns an empty action, which makes load() fail.
    f.runner.registerCommand(
        "dump",
        [&dumped](const ScriptRunner::Args& args, std::string& error) -> ScriptRunner::Action {
            if (args.size() != 1) {
                error = "expected dump FILE";
                return {};
            }
            const std::string& file = args[0];
            // `file` is captured by value: the action runs after loading, when the argument list
            // it came from may be gone. `dumped` is captured by reference and must outlive the
            // runner's use of the script.
            return [&dumped, file] {
                dumped.push_back(file);
                return ScriptRunner::Outcome{};
            };
        },
        "dump FILE   write the board");
    ASSERT_TRUE(f.runner.load("dump board.json\n"));
    f.runner.advance();
    EXPECT_EQ(dumped, std::vector<std::string>{"board.json"});
    EXPECT_NE(f.runner.help().find("dump FILE"), std::string::npos);
    EXPECT_FALSE(f.runner.load("dump\n"));
    // A script loaded without a name is called "script" in its errors.
    EXPECT_EQ(f.runner.error(), "script:1: expected dump FILE");
}

TEST(ScriptRunner, HostCallRunsTheGamesHandler) {
    ScriptFixture f;
    int skips = 0;
    // Adding a name again replaces the handler, here the empty one from the fixture.
    f.host.add("skipLoading", [&skips] { ++skips; });
    ASSERT_TRUE(f.runner.load("host skipLoading\nhost skipLoading\n"));
    f.runner.advance();
    EXPECT_EQ(skips, 2);
}

TEST(ScriptRunner, HostCallRemovedAfterLoadingFailsAtItsLine) {
    ScriptFixture f;
    ASSERT_TRUE(f.runner.load("wait 1\nhost skipLoading\n"));
    f.host.add("skipLoading", nullptr);
    f.runner.advance();
    EXPECT_EQ(f.runner.advance(), ScriptRunner::Status::Failed);
    EXPECT_EQ(f.runner.errorLine(), 2);
}

TEST(ScriptRunner, TouchesAndKeysReachTheRunningScene) {
    Harness h;
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    h.stepFrames(1);
    std::vector<std::string> seen;
    auto* touch = TouchListener::create();
    // Cuts the coordinates to whole numbers so that events can be compared as text.
    auto where = [](Touch* t) {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    };
    touch->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + where(t));
        return true;
    };
    touch->onTouchMoved = [&](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
    touch->onTouchEnded = [&](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, scene);
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { seen.push_back("press " + std::to_string(static_cast<int>(k))); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { seen.push_back("release " + std::to_string(static_cast<int>(k))); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, scene);

    ScriptFixture f;
    // Without waits, one advance() sends everything in order. A tap is began and ended at the same
    // point with no move between, and a key without `down` or `up` is a press followed by a
    // release. The numbers expected below are the KeyCode values, 6 for Back and 10 for Return.
    ASSERT_TRUE(f.runner.load("tap 360 100\ndown 10 20\nmove 30 40\nup 50 60\nkey back\nkey return\n"));
    f.runner.advance();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 360,100", "ended 360,100", "began 10,20", "moved 30,40",
                                              "ended 50,60", "press 6", "release 6", "press 10", "release 10"}));
}

TEST(ScriptRunner, KeyTakesEveryKeyNameTheGameUses) {
    Harness h;
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    h.stepFrames(1);
    std::vector<int> pressed, released;
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { pressed.push_back(static_cast<int>(k)); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, scene);
    const std::pair<const char*, KeyCode> names[] = {
        {"back", KeyCode::Back},
        {"return", KeyCode::Return},
        {"menu", KeyCode::Menu},
        {"space", KeyCode::Space},
        {"tab", KeyCode::Tab},
        {"shift", KeyCode::Shift},
        {"s", KeyCode::S},
        {"left", KeyCode::Left},
        {"right", KeyCode::Right},
        {"up", KeyCode::Up},
        {"down", KeyCode::Down},
        {"pageup", KeyCode::PageUp},
        {"pagedown", KeyCode::PageDown},
        {"home", KeyCode::Home},
        {"end", KeyCode::End},
        {"wheelup", KeyCode::WheelUp},
        {"wheeldown", KeyCode::WheelDown},
    };
    std::string script;
    std::vector<int> codes;
    // The script and the expected codes are built from the same table in the same order, so a new
    // key needs just one more row. Each name also has to appear in the keyNames() text.
    for (const auto& [name, code] : names) {
        script += std::string("key ") + name + "\n";
        codes.push_back(static_cast<int>(code));
        EXPECT_NE(keyNames().find(name), std::string::npos) << name;
    }
    script += "key shift down\nkey left\nkey shift up\n";  // Shift held through a press of Left
    ScriptFixture f;
    ASSERT_TRUE(f.runner.load(script)) << f.runner.error();
    f.runner.advance();
    // The two lists share the table's codes and differ at the end: Shift goes down before Left but
    // comes up after it, because it is held throughout.
    std::vector<int> wantPressed = codes, wantReleased = codes;
    wantPressed.insert(wantPressed.end(), {static_cast<int>(KeyCode::Shift), static_cast<int>(KeyCode::Left)});
    wantReleased.insert(wantReleased.end(), {static_cast<int>(KeyCode::Left), static_cast<int>(KeyCode::Shift)});
    EXPECT_EQ(pressed, wantPressed);
    EXPECT_EQ(released, wantReleased);
}

TEST(ScriptRunner, PadAndStickDriveTheGamepad) {
    std::vector<std::string> sent;
    // Key events go to this callback instead of a scene, so the test needs no harness: + is a
    // press, - a release, followed by the key code.
    GamepadKeys pad(
        [&](KeyCode k, bool down) { sent.push_back((down ? "+" : "-") + std::to_string(static_cast<int>(k))); });
    ScriptRunner runner;
    HostCalls none;
    installStandardCommands(runner, none, nullptr, &pad);
    // `pad a` presses and releases at once, giving +10 -10, while `x` is split over two lines into
    // +12 and -12. Pushing the stick to -1 presses 20, and centring it releases 20 again. `start`
    // gives +7 -7.
    ASSERT_TRUE(runner.load("pad a\npad x down\npad x up\nstick -1 0\nstick 0 0\npad start\n")) << runner.error();
    runner.advance();
    EXPECT_EQ(sent, (std::vector<std::string>{"+10", "-10", "+12", "-12", "+20", "-20", "+7", "-7"}));
}

TEST(ScriptRunner, SplitWordsDropsCommentsAndBlanks) {
    EXPECT_EQ(ScriptRunner::splitWords("  tap\t1  2 # note"), (ScriptRunner::Args{"tap", "1", "2"}));
    EXPECT_EQ(ScriptRunner::splitWords("#tap 1 2"), ScriptRunner::Args{});
    // A # starts a comment even in the middle of a word, so `2#x` leaves `2`.
    EXPECT_EQ(ScriptRunner::splitWords("tap 1 2#x"), (ScriptRunner::Args{"tap", "1", "2"}));
}

TEST(ScriptRunner, UnreadableFileIsAnError) {
    ScriptFixture f;
    // A file that cannot be opened is reported through the return value and error(), in the same
    // way as a bad script.
    EXPECT_FALSE(f.runner.loadFile("/nonexistent/dir/script.txt"));
    EXPECT_NE(f.runner.error().find("cannot read"), std::string::npos);
}

}  // namespace
