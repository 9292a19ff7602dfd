// SPDX-License-Identifier: MIT
#pragma once
// The drawing interface the scene graph draws into; backends (window, offscreen) implement it.

#include "core/Types.h"

namespace ov {

class Texture;

/// How a quad's colour is combined with what is beneath it.
enum class BlendMode : unsigned char {
    Normal,    // source over: alpha blending of non-premultiplied colour
    Additive,  // source times its alpha added to the destination (glows, sparks)
};

/// One corner of a quad: world position (design units, y up), colour and texture coordinate (0..1, v down).
struct QuadVertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Starts a frame: clears the target.
    virtual void beginFrame() = 0;
    /// Ends a frame: flushes what was queued and presents it (a backend may skip a frame equal to the last).
    virtual void endFrame() = 0;
    /// Makes the next frame draw and present even if nothing changed (a window exposed or resized).
    virtual void invalidate() {}
    /// False when the last frame equalled the one before and was neither drawn nor presented.
    virtual bool lastFramePresented() const { return true; }
    /// Queues a solid rectangle given in node space, mapped to world by `toWorld`.
    virtual void drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) = 0;
    /// Queues a textured quad already in world space; corners in the order bottom left, bottom right,
    /// top right, top left. A null texture draws the colour alone. The default does nothing.
    virtual void drawQuad(const Texture* texture, const QuadVertex (&corners)[4], BlendMode blend, float globalZ) {
        (void)texture;
        (void)corners;
        (void)blend;
        (void)globalZ;
    }
};

}  // namespace ov
