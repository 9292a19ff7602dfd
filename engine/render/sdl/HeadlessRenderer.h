// SPDX-License-Identifier: MIT
#pragma once
// The offscreen renderer: the SDL renderer's drawing into a software surface, with PNG saving and pixel
// read-back; needs no display and no video subsystem.

#include "render/sdl/SdlRenderer.h"

#include <string>

struct SDL_Surface;

namespace ov {

class HeadlessRenderer : public SdlRenderer {
public:
    /// An offscreen target of `pixels` (ARGB, 8 bits a channel), cleared to black.
    explicit HeadlessRenderer(Size pixels);
    ~HeadlessRenderer() override;

    /// Size of the target in pixels.
    Size getPixelSize() const { return getOutputSize(); }
    /// The pixel at (x, y) of the last drawn frame, y down; transparent black outside the target.
    Color4B pixelAt(int x, int y) const;
    /// The target surface.
    SDL_Surface* surface() const { return surface_; }
    /// Writes the last frame as PNG; false (and one log line) on failure.
    bool savePng(const std::string& path) const;
    /// True when the target could be created.
    bool isValid() const { return surface_ != nullptr && sdlRenderer() != nullptr; }

protected:
    void present() override {}

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace ov
