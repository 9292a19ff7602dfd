// SPDX-License-Identifier: MIT
// The window's renderer choice: never a GL that rasterises on the CPU unless the user asked for one.
#include "render/sdl/SdlWindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ov {
namespace {

struct Window {
    SDL_Window* window = nullptr;
    Window() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            window = SDL_CreateWindow("renderer choice", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        if (window) SDL_DestroyWindow(window);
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
