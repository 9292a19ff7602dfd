// SPDX-License-Identifier: MIT
#include "input/sdl/SdlGamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ov;

namespace {

// SDL's virtual joystick stands in for a pad: plugged in, pressed, tilted and unplugged while the backend runs.
class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(backend.start());
    }
    void TearDown() override {
        backend.stop();
        SDL_Quit();
    }
    // Runs SDL's event pump through the backend, as the desktop runner's loop does.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) backend.handle(e);
    }
    // Plugs in a virtual pad laid out as a game controller; returns its joystick (owned by SDL).
    SDL_Joystick* plugIn() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) return nullptr;
        pump();
        deviceIndex = index;
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }

    std::vector<std::string> sent;
    GamepadKeys keys{
        [this](KeyCode k, bool down) { sent.push_back((down ? "+" : "-") + std::to_string(static_cast<int>(k))); }};
    SdlGamepad backend{keys};
    int deviceIndex = -1;
};

TEST_F(SdlGamepadTest, APlugInPadFiresSwapsAimsAndLetsGoWhenUnplugged) {
    EXPECT_EQ(backend.openCount(), 0u);
    SDL_Joystick* pad = plugIn();
    ASSERT_NE(pad, nullptr) << "this SDL has no virtual joystick: " << SDL_GetError();
    ASSERT_EQ(backend.openCount(), 1u) << "hot-plugged pads are opened";

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    pump();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 0);
    pump();
    EXPECT_EQ(sent, (std::vector<std::string>{"+10", "-10", "+12", "-12"})) << "A is return (fire), X is tab (swap)";
    sent.clear();

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);  // the left stick all the way left
    pump();
    EXPECT_EQ(sent, std::vector<std::string>{"+20"});
    sent.clear();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // and up (SDL's y grows downward)
    pump();
    EXPECT_EQ(sent, std::vector<std::string>{"+22"});
    sent.clear();

    ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(backend.openCount(), 0u);
    std::sort(sent.begin(), sent.end());  // SDL may centre the stick before it reports the pad gone
    EXPECT_EQ(sent, (std::vector<std::string>{"-20", "-22"})) << "nothing stays held once the pad is gone";

    // Plugged in again, it works again.
    sent.clear();
    SDL_Joystick* again = plugIn();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(backend.openCount(), 1u);
    SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    EXPECT_EQ(sent, std::vector<std::string>{"+6"}) << "B is back";
    SDL_JoystickDetachVirtual(deviceIndex);
    pump();
}

TEST(SdlGamepad, ButtonsTheGameDoesNotUseAreIgnored) {
    EXPECT_EQ(SdlGamepad::buttonFromSdl(SDL_CONTROLLER_BUTTON_A), PadButton::A);
    EXPECT_EQ(SdlGamepad::buttonFromSdl(SDL_CONTROLLER_BUTTON_START), PadButton::Start);
    EXPECT_EQ(SdlGamepad::buttonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), PadButton::DpadRight);
    EXPECT_EQ(SdlGamepad::buttonFromSdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), PadButton::Count);
    EXPECT_EQ(SdlGamepad::buttonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE), PadButton::Count);
}

}  // namespace
