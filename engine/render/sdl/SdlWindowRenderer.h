// SPDX-License-Identifier: MIT
#pragma once
// Which SDL renderer a window draws with: the GPU's when there is one, SDL's own blitter when the GL driver
// would only rasterise on the CPU.

struct SDL_Renderer;
struct SDL_Window;

namespace ov {

/// A renderer for `window`: accelerated with vsync; but where that GL rasterises in software (llvmpipe and
/// the like), SDL's software renderer on the window's own framebuffer, which copies upright pictures instead
/// of rasterising them. An SDL_RENDER_DRIVER chosen by the user is kept. Nullptr (SDL_GetError says why) on failure.
SDL_Renderer* createWindowRenderer(SDL_Window* window);
/// True when `renderer` is a GL renderer whose driver rasterises on the CPU.
bool isSoftwareRasterisedGl(SDL_Renderer* renderer);

}  // namespace ov
