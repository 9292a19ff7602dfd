// SPDX-License-Identifier: MIT
// The window's renderer choice: never a GL that rasterises on the CPU unless the user asked for one; the
// blitter's window keeps its frame between presents, so a frame drawn where it changed shows whole.
#include "render/sdl/SdlWindowRenderer.h"

#include "render/sdl/HeadlessRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(SdlWindowRenderer, TheBlittersWindowKeepsItsFrameSoFramesDrawnInPlacesShowWhole) {
    Window w;
    if (!w.window) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_SetWindowSize(w.window, 90, 160);
    SDL_Renderer* sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl, &pw, &ph);
    {
        const Size pixels{float(pw), float(ph)};
        SdlRenderer window(sdl, pixels);
        HeadlessRenderer whole(pixels);
        whole.setDamageDrawing(false);
        int inPlaces = 0;
        for (int f = 0; f < 6; ++f) {
            for (SdlRenderer* r : {static_cast<SdlRenderer*>(&window), static_cast<SdlRenderer*>(&whole)}) {
                r->setDesignSize(Size(720, 1280));
                r->beginFrame();
                r->drawSolidRect(AffineTransform::identity(), Rect(0, 0, 720, 1280), Color4B(30, 90, 160, 255), 0);
                r->drawSolidRect(AffineTransform::identity(), Rect(40.0f + f * 60, 300, 80, 80),
                                 Color4B(250, 200, 20, 200), 0);
                r->endFrame();
            }
            inPlaces += !window.lastFrameStats().whole;
            std::vector<uint32_t> shown(std::size_t(pw) * std::size_t(ph));
            ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), pw * 4), 0);
            long differ = 0;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    const uint32_t p = shown[std::size_t(y) * std::size_t(pw) + std::size_t(x)];
                    const Color4B c(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255);
                    const Color4B q = whole.pixelAt(x, y);
                    differ += !(c.r == q.r && c.g == q.g && c.b == q.b);
                }
            EXPECT_EQ(differ, 0) << "frame " << f;
        }
        EXPECT_EQ(inPlaces, 5);  // all but the first
    }
    SDL_DestroyRenderer(sdl);
}

}  // namespace
}  // namespace ov
