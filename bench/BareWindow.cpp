// SPDX-License-Identifier: MIT
// The start-up baseline: a bare SDL window of 360 x 600 that presents one frame and exits.
// Prints the time from launch (ORBVEIL_LAUNCH_NS, from `date +%s%N`) to that first present.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
long long realtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
const long long kLoadedAtNs = realtimeNs();
}  // namespace

int main() {
    const char* launchEnv = std::getenv("ORBVEIL_LAUNCH_NS");
    long long launch = launchEnv ? std::atoll(launchEnv) : 0;
    if (launch <= 0) launch = kLoadedAtNs;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 600,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "BareWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "BareWindow: first frame presented %.1f ms after launch\n", static_cast<double>(realtimeNs() - launch) / 1e6);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
