// SPDX-License-Identifier: MIT
// The window's renderer choice: never a GL that rasterises on the CPU unless the user asked for one.
#include "render/sdl/SdlWindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// A memo file of its own for each test, gone after it.
struct Memo {
    std::string path;
    Memo() {
        path = (std::filesystem::temp_directory_path() /
                ("orbveil-renderer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string() +
               "/renderer";
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
    ~Memo() { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }
    std::string text() const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(SdlWindowRenderer, PicksSdlsBlitterOverAGlThatRasterisesOnTheCpu) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    Memo memo;
    SDL_Renderer* r = createWindowRenderer(w.window, memo.path);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    EXPECT_FALSE(isSoftwareRasterisedGl(r));
    SDL_DestroyRenderer(r);
}

TEST(SdlWindowRenderer, KeepsTheDriverTheUserChose) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    Memo memo;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* r = createWindowRenderer(w.window, memo.path);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0);
    EXPECT_STREQ(info.name, "software");
    EXPECT_FALSE(isSoftwareRasterisedGl(r));  // not GL at all
    SDL_DestroyRenderer(r);
    EXPECT_FALSE(isSoftwareRasterisedGl(nullptr));
    EXPECT_EQ(memo.text(), "");  // GL was not tried, so nothing is remembered
}

TEST(SdlWindowRenderer, AGlFoundToRasteriseOnTheCpuIsNotTriedAgain) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    Memo memo;
    SDL_Renderer* first = createWindowRenderer(w.window, memo.path);
    ASSERT_NE(first, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(first, &info), 0);
    const bool blitter = std::string(info.name) == "software";
    SDL_DestroyRenderer(first);
    if (!blitter) GTEST_SKIP() << "this display has a GPU (" << info.name << "): nothing to remember";
    // The GL tried first rasterised on the CPU: remembered with the video driver, and the next window takes
    // the blitter straight away (and remembers nothing new).
    const std::string text = memo.text();
    EXPECT_TRUE(memoSaysSoftware(text, SDL_GetCurrentVideoDriver(), static_cast<int64_t>(std::time(nullptr)))) << text;
    SDL_Renderer* second = createWindowRenderer(w.window, memo.path);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GetRendererInfo(second, &info), 0);
    EXPECT_STREQ(info.name, "software");
    SDL_DestroyRenderer(second);
    EXPECT_EQ(memo.text(), text);
}

TEST(SdlWindowRenderer, MemoHoldsForItsDriverAndAWeek) {
    const int64_t now = 1'800'000'000;
    const int64_t week = 7 * 24 * 3600;
    struct Case {
        std::string memo;
        bool software;
    };
    const Case cases[] = {
        {"software x11 " + std::to_string(now - 60) + "\n", true},
        {"software x11 " + std::to_string(now), true},
        {"software x11 " + std::to_string(now - week + 1), true},
        {"software x11 " + std::to_string(now - week), false},    // a week old: GL is tried again
        {"software x11 " + std::to_string(now + 3600), false},    // from the future: a clock set back
        {"software wayland " + std::to_string(now - 60), false},  // another window system
        {"accelerated x11 " + std::to_string(now - 60), false},
        {"software x11", false},  // cut short
        {"software x11 soon", false},
        {"", false},
        {std::string("\0\xff software", 10), false},
    };
    for (const Case& c : cases) EXPECT_EQ(memoSaysSoftware(c.memo, "x11", now), c.software) << c.memo;
}

}  // namespace
}  // namespace ov
