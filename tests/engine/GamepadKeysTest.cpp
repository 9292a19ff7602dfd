// SPDX-License-Identifier: MIT
#include "input/GamepadKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ov;

namespace {

// Records what the pad sends: "+13" a press of key 13, "-13" its release.
struct Recorder {
    // Declared before `keys`, so the list exists before the callback that fills it. That callback
    // holds `this`, so a recorder must not be copied or moved.
    std::vector<std::string> sent;
    GamepadKeys keys{[this](KeyCode c, bool pressed) {
        sent.push_back((pressed ? "+" : "-") + std::to_string(static_cast<int>(c)));
    }};
    // Empties the list as it returns it, so each expectation covers just what was sent since the
    // last `take`.
    std::vector<std::string> take() { return std::exchange(sent, {}); }
};

std::string pressOf(KeyCode c) { return "+" + std::to_string(static_cast<int>(c)); }
std::string releaseOf(KeyCode c) { return "-" + std::to_string(static_cast<int>(c)); }

// Two buttons may stand for one key: "b" and "back" both give Back. Names are matched exactly, so
// "A" is refused although "a" is known.
TEST(GamepadKeys, ButtonsStandForTheGamesKeys) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {{"a", KeyCode::Return},   {"b", KeyCode::Back},    {"x", KeyCode::Tab},
                          {"start", KeyCode::Menu}, {"back", KeyCode::Back}, {"up", KeyCode::Up},
                          {"down", KeyCode::Down},  {"left", KeyCode::Left}, {"right", KeyCode::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        // Starts as a value that is no real button, so a lookup that returned true without setting
        // it would show up in the key check.
        PadButton b = PadButton::Count;
        ASSERT_TRUE(GamepadKeys::buttonFromName(c.name, b));
        EXPECT_EQ(GamepadKeys::keyFor(b), c.key);
        r.keys.button(b, true);
        r.keys.button(b, true);  // a repeated "down" from the device is not a second press
        r.keys.button(b, false);
        EXPECT_EQ(r.take(), (std::vector<std::string>{pressOf(c.key), releaseOf(c.key)}));
    }
    Recorder r;
    r.keys.button(PadButton::Y, true);
    r.keys.button(PadButton::Y, false);
    EXPECT_TRUE(r.take().empty()) << "Y means nothing to the game";
    PadButton b;
    EXPECT_FALSE(GamepadKeys::buttonFromName("A", b));
    EXPECT_FALSE(GamepadKeys::buttonFromName("", b));
}

// Repeats are counted in calls of `step`, not in time, so they keep pace with the game. The press
// is sent at once, the first repeat after `kRepeatDelay` steps and further ones each
// `kRepeatEvery` steps.
TEST(GamepadKeys, HeldDirectionsRepeatByGameSteps) {
    Recorder r;
    r.keys.button(PadButton::DpadLeft, true);
    EXPECT_EQ(r.take(), std::vector<std::string>{pressOf(KeyCode::Left)});
    // Starts at 1 and so makes one step fewer than the delay; the single step after it brings the
    // repeat.
    for (int i = 1; i < GamepadKeys::kRepeatDelay; ++i) r.keys.step();
    EXPECT_TRUE(r.take().empty()) << "no repeat before the delay";
    r.keys.step();
    EXPECT_EQ(r.take(), std::vector<std::string>{pressOf(KeyCode::Left)});
    for (int i = 0; i < GamepadKeys::kRepeatEvery * 4; ++i) r.keys.step();
    EXPECT_EQ(r.take().size(), 4u);
    r.keys.button(PadButton::DpadLeft, false);
    r.keys.step();
    EXPECT_EQ(r.take(), std::vector<std::string>{releaseOf(KeyCode::Left)});
    for (int i = 0; i < 60; ++i) r.keys.step();
    EXPECT_TRUE(r.take().empty());
}

// Taking hold and letting go have separate limits: 0.45 does not press, 0.6 does, 0.35 keeps the
// key held and 0.2 releases it. With one limit, a stick resting near it would send a stream of
// presses.
TEST(GamepadKeys, StickHoldsADirectionPastHalfWayAndLetsGoBelowAThird) {
    Recorder r;
    r.keys.stick(0.45f, 0);
    EXPECT_TRUE(r.take().empty());
    r.keys.stick(0.6f, 0);
    EXPECT_EQ(r.take(), std::vector<std::string>{pressOf(KeyCode::Right)});
    r.keys.stick(0.35f, 0);  // still held: no flicker near the edge
    EXPECT_TRUE(r.take().empty());
    r.keys.stick(0.2f, 0.9f);
    // Positive y is up. The new direction is pressed before the old one is released, and the
    // expected order pins this.
    EXPECT_EQ(r.take(), (std::vector<std::string>{pressOf(KeyCode::Up), releaseOf(KeyCode::Right)}));
    // The d-pad and the stick on one direction make one key, down until both let go.
    r.keys.button(PadButton::DpadUp, true);
    r.keys.stick(0, 0);
    EXPECT_TRUE(r.take().empty());
    r.keys.button(PadButton::DpadUp, false);
    EXPECT_EQ(r.take(), std::vector<std::string>{releaseOf(KeyCode::Up)});
    r.keys.stick(-1, -1);
    EXPECT_EQ(r.take(), (std::vector<std::string>{pressOf(KeyCode::Down), pressOf(KeyCode::Left)}));
    r.keys.button(PadButton::A, true);
    // Discards the press of A, so the next check sees releases alone.
    r.take();
    r.keys.releaseAll();  // unplugged
    EXPECT_EQ(r.take(), (std::vector<std::string>{releaseOf(KeyCode::Return), releaseOf(KeyCode::Down),
                                                  releaseOf(KeyCode::Left)}));
    // The bad x spoils the whole reading: y = 1 alone would press Up, but nothing is sent.
    r.keys.stick(std::nanf(""), 1);
    EXPECT_TRUE(r.take().empty()) << "a broken reading counts as the stick at rest";
}

}  // namespace
