// SPDX-License-Identifier: MIT
#pragma once
// Between SDL surfaces and the engine's own pictures: for code that paints or loads with SDL.

#include "render/Image.h"

#include <string>

struct SDL_Surface;

namespace ov {

class Texture;

/// The pixels of `surface` in the engine's RGBA layout (converted from any format); empty on failure.
Image imageFromSurface(SDL_Surface* surface);
/// A texture holding a copy of `surface` (the caller keeps and frees it); nullptr and one log line on failure.
Texture* textureFromSurface(SDL_Surface* surface, const std::string& name = "");

}  // namespace ov
