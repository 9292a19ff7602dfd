// SPDX-License-Identifier: MIT
#pragma once
// Which SDL renderer a window draws with: the GPU's when there is one, SDL's own blitter when the GL driver
// would only rasterise on the CPU.

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace ov {

/// Where the last choice of renderer is remembered: $XDG_CACHE_HOME/orbveil/renderer, else
/// ~/.cache/orbveil/renderer (empty when neither variable is set: nothing is remembered).
std::string rendererMemoPath();
/// True when the memo text says that on this video driver, within a week before `now` (seconds since the
/// epoch), the GPU's GL was found to rasterise on the CPU: the window then takes SDL's blitter without trying GL.
bool memoSaysSoftware(const std::string& memo, const std::string& videoDriver, int64_t now);

/// A renderer for `window`: accelerated with vsync; but where that GL rasterises in software (llvmpipe and
/// the like), SDL's software renderer on the window's own framebuffer, which copies upright pictures instead
/// of rasterising them. An SDL_RENDER_DRIVER chosen by the user is kept. Nullptr (SDL_GetError says why) on failure.
/// Trying GL costs a GL driver's load (tens of MiB mapped for good) and the window made twice, so a GL found to
/// rasterise on the CPU is remembered in `memoPath` (empty: not remembered) and not tried again for a week.
SDL_Renderer* createWindowRenderer(SDL_Window* window, const std::string& memoPath = rendererMemoPath());
/// True when `renderer` is a GL renderer whose driver rasterises on the CPU.
bool isSoftwareRasterisedGl(SDL_Renderer* renderer);

}  // namespace ov
