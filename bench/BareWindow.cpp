// SPDX-License-Identifier: MIT
// The start-up baseline: a bare SDL window of 360 x 600, with the renderer the game's window would pick,
// that presents one frame and exits.
// Prints the time from launch (ORBVEIL_LAUNCH_NS, from `date +%s%N`) to that first present.
// With --draw it first draws what every game frame needs of the renderer (a picture blended and added,
// a translucent fill), so the renderer's drawing code is loaded as it is in the game: the memory baseline
// of "the same renderer at work".

#include "cli/CommandLine.h"
#include "render/sdl/SdlWindowRenderer.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace {
long long realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
const long long kLoadedAtNs = realtimeNs();
}  // namespace

int main(int argc, char** argv) {
    bool draw = false;
    ov::cli::CommandLine line("BareWindow",
                              "BareWindow: the start-up baseline, a bare SDL window presenting one frame");
    line.app().add_flag("--draw", draw, "first draw a picture blended and added and a translucent fill");
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) return code;
    const char* launchEnv = std::getenv("ORBVEIL_LAUNCH_NS");
    long long launch = launchEnv ? std::atoll(launchEnv) : 0;
    if (launch <= 0) launch = kLoadedAtNs;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 600,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    // The renderer the game's window picks on this machine (render/sdl/SdlWindowRenderer.h).
    SDL_Renderer* renderer = window ? ov::createWindowRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* picture = nullptr;
    if (draw) {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        static Uint32 pixels[64 * 64];
        for (Uint32& p : pixels) p = 0x80ff8040u;
        SDL_UpdateTexture(picture, nullptr, pixels, 64 * 4);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        const SDL_FRect at{10.5f, 10.5f, 40, 40};
        for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
            SDL_SetTextureBlendMode(picture, mode);
            SDL_RenderCopyF(renderer, picture, nullptr, &at);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
        SDL_RenderFillRectF(renderer, &at);
    }
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "BareWindow: first frame presented %.1f ms after launch\n",
                 static_cast<double>(realtimeNs() - launch) / 1e6);
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
