// SPDX-License-Identifier: MIT
#include "render/sdl/SdlWindowRenderer.h"

#include <SDL.h>

#include <cstring>
#include <initializer_list>

namespace ov {

bool isSoftwareRasterisedGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The GL renderers leave their context current on this thread once created.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (std::strstr(n, cpu)) return true;
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    // SDL's software renderer presents through the window's framebuffer; without this it would hand every
    // frame to GL to show, which is the cost it is chosen to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (r && !(chosen && *chosen) && isSoftwareRasterisedGl(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

}  // namespace ov
