// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlDesktopWindow.h"

#include "harness/Harness.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Before open() (and after a failed one) the runner still asks the window for its placement, output size and
// pacing, closes it and stops the video system: none of that may touch a window that is not there.
TEST(SdlDesktopWindow, WithoutAWindowEveryCallIsSafeAndChangesNothing) {
    Harness harness;
    GamepadKeys pad([](KeyCode, bool) {});
    SdlDesktopWindow window(pad);
    EXPECT_FALSE(window.isOpen());
    window.setFullscreen(true);
    window.trackPlacement();
    EXPECT_EQ(window.placement(), WindowPlacement{});
    EXPECT_EQ(window.outputPixels(), Size());
    EXPECT_FALSE(window.vsync());
    EXPECT_EQ(window.displayHz(), 0);
    const Vec2 pixel(40, 30);
    EXPECT_EQ(window.pixelToDesign(pixel), Director::instance().frameToDesign(pixel));
    for (int i = 0; i < 2; ++i) {
        window.close();
        window.stopVideo();
    }
    EXPECT_FALSE(window.isOpen());
}

}  // namespace
