// SPDX-License-Identifier: MIT
#include "render/sdl/SdlWindowRenderer.h"

#include "files/FileUtils.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <sstream>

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

namespace {
constexpr int64_t kMemoSeconds = 7 * 24 * 3600;  // how long a GL found to rasterise on the CPU is not tried

std::string readMemo(const std::string& path) {
    std::string text, why;
    return FileUtils::instance().readExisting(path, text, why) == FileUtils::ReadStatus::Read ? text : std::string();
}

void writeMemo(const std::string& path, const std::string& text) {
    // A cache: any failure only means the next start tries GL again.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FileUtils::instance().writeStringAtomically(path, text);
}
}  // namespace

std::string rendererMemoPath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::string(cache) + "/orbveil/renderer";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/orbveil/renderer";
    return {};
}

bool memoSaysSoftware(const std::string& memo, const std::string& videoDriver, int64_t now) {
    // "software DRIVER SECONDS": anything else, another driver, a time ahead of now or a week old is no memo.
    std::istringstream in(memo);
    std::string kind, driver;
    long long at = 0;
    if (!(in >> kind >> driver >> at) || kind != "software" || driver != videoDriver) return false;
    return at <= now && now - at < kMemoSeconds;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, const std::string& memoPath) {
    // SDL's software renderer presents through the window's framebuffer; without this it would hand every
    // frame to GL to show, which is the cost it is chosen to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userChose = chosen && *chosen;
    const char* video = SDL_GetCurrentVideoDriver();
    const std::string videoDriver = video ? video : "none";
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (!userChose && !memoPath.empty() && memoSaysSoftware(readMemo(memoPath), videoDriver, now)) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && !userChose && isSoftwareRasterisedGl(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
        if (!memoPath.empty()) writeMemo(memoPath, "software " + videoDriver + " " + std::to_string(now) + "\n");
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

}  // namespace ov
