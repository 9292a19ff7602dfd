// SPDX-License-Identifier: MIT
#include "input/sdl/SdlInput.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Checks how SDL keys become the game's key codes and how mouse and finger events become a single
// touch in output pixels. The helpers build SDL events by hand, so no window has to be opened.
// Each touch test feeds them in order to its own TouchTranslator, which remembers between calls
// who holds the touch: a press takes it, moves and the release count only from the holder, and a
// release or cancel() ends it.
TEST(SdlInput, KeyMapping) {
    struct Case {
        SDL_Keycode key;
        KeyCode code;
    };
    // Several SDL keys share one code, such as the three returns. A real key without a code of its
    // own gives Other, while SDLK_UNKNOWN gives None.
    const Case cases[] = {
        {SDLK_ESCAPE, KeyCode::Back},
        {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_RETURN2, KeyCode::Return},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_LEFT, KeyCode::Left},
        {SDLK_MENU, KeyCode::Menu},
        {SDLK_a, KeyCode::Other},
        {SDLK_UNKNOWN, KeyCode::None},
        {SDLK_BACKSPACE, KeyCode::Back},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_LSHIFT, KeyCode::Shift},
        {SDLK_RSHIFT, KeyCode::Shift},
        {SDLK_s, KeyCode::S},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End},
        {SDLK_UP, KeyCode::Up},
        {SDLK_DOWN, KeyCode::Down},
        {SDLK_F11, KeyCode::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeFromSdl(c.key), c.code) << c.key;
    // Pins the numbers as well as the names, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(keyCodeFromSdl(SDLK_ESCAPE)), 6);
    EXPECT_EQ(static_cast<int>(keyCodeFromSdl(SDLK_RETURN)), 10);
}

// The default which of 0 passes for a real mouse; SDL_TOUCH_MOUSEID there marks a click SDL made
// up from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Positions are fractions of the window from 0 to 1, unlike the mouse's window points. The touch
// device is the same throughout, so only the id tells fingers apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The output is twice the window in both directions; passing kWindow for both sizes gives a scale
// of 1.
const Size kWindow{360, 600};
const Size kHiDpi{720, 1200};

TEST(SdlInput, MouseDragIsOneTouchInOutputPixels) {
    TouchTranslator t;
    EXPECT_FALSE(t.translate(mouseMotion(5, 5), kWindow, kHiDpi));  // hovering is no touch
    auto down = t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow, kHiDpi);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->phase, TouchPhase::Began);
    EXPECT_EQ(down->pixel, Vec2(20, 40));  // high-DPI: window points are doubled
    auto move = t.translate(mouseMotion(30, 40), kWindow, kHiDpi);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->phase, TouchPhase::Moved);
    auto up = t.translate(mouseButton(SDL_MOUSEBUTTONUP, 50, 60), kWindow, kHiDpi);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->phase, TouchPhase::Ended);
    // The release reports its own position, (50, 60) doubled, not that of the last move.
    EXPECT_EQ(up->pixel, Vec2(100, 120));
    EXPECT_FALSE(t.isDown());
}

TEST(SdlInput, OtherButtonsAndTouchEmulatedMouseAreIgnored) {
    TouchTranslator t;
    EXPECT_FALSE(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kWindow, kWindow));
    EXPECT_FALSE(
        t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWindow, kWindow));
    EXPECT_FALSE(t.isDown());
}

TEST(SdlInput, FirstFingerOwnsTheTouchUntilItLifts) {
    TouchTranslator t;
    auto down = t.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kWindow, kHiDpi);
    ASSERT_TRUE(down);
    // Half of 720 and a quarter of 1200.
    EXPECT_EQ(down->pixel, Vec2(360, 300));
    EXPECT_FALSE(t.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kWindow, kHiDpi));  // second finger
    EXPECT_FALSE(t.translate(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), kWindow, kHiDpi));
    EXPECT_FALSE(t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kWindow, kHiDpi));  // the mouse too
    // Lifting the second finger must not end the touch, which still belongs to finger 7.
    EXPECT_FALSE(t.translate(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), kWindow, kHiDpi));
    auto move = t.translate(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), kWindow, kHiDpi);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->phase, TouchPhase::Moved);
    auto up = t.translate(finger(SDL_FINGERUP, 7, 1.0f, 1.0f), kWindow, kHiDpi);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->phase, TouchPhase::Ended);
    // A fraction of 1 gives the full output size, one past the last pixel index, so it is not
    // clamped.
    EXPECT_EQ(up->pixel, Vec2(720, 1200));
    EXPECT_TRUE(t.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kWindow, kHiDpi));  // free again
}

TEST(SdlInput, CancelEndsATouchInProgressOnce) {
    TouchTranslator t;
    EXPECT_FALSE(t.cancel());
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow, kWindow);
    // cancel() is given no position, so it reports the last one known, here that of the press at
    // scale 1.
    auto c = t.cancel();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->phase, TouchPhase::Cancelled);
    EXPECT_EQ(c->pixel, Vec2(10, 20));
    EXPECT_FALSE(t.cancel());
    EXPECT_FALSE(t.translate(mouseButton(SDL_MOUSEBUTTONUP, 10, 20), kWindow, kWindow));  // its release is stale
}

}  // namespace
