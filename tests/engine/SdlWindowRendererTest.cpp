// SPDX-License-Identifier: MIT
// The window's renderer choice: never a GL that rasterises on the CPU unless the user asked for one.
#include "render/sdl/SdlWindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ov {
namespace {

// A hidden window on the desktop's window system. Without one SDL falls back to its offscreen driver, whose
// GL driver keeps memory the leak checker reports, so there is nothing to test then.
struct Window {
    SDL_Window* window = nullptr;
    Window() {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland)) {
            SDL_SetError("no window system");
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            window = SDL_CreateWindow("renderer choice", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                      SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        if (!window) return;
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST(SdlWindowRenderer, PicksSdlsBlitterOverAGlThatRasterisesOnTheCpu) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Renderer* r = createWindowRenderer(w.window);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    EXPECT_FALSE(isSoftwareRasterisedGl(r));
    SDL_DestroyRenderer(r);
}

TEST(SdlWindowRenderer, KeepsTheDriverTheUserChose) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* r = createWindowRenderer(w.window);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0);
    EXPECT_STREQ(info.name, "software");
    EXPECT_FALSE(isSoftwareRasterisedGl(r));  // not GL at all
    SDL_DestroyRenderer(r);
    EXPECT_FALSE(isSoftwareRasterisedGl(nullptr));
}

}  // namespace
}  // namespace ov
