// SPDX-License-Identifier: MIT
#pragma once
// The drawing interface the scene graph draws into; backends (software, window) implement it.

#include "core/Types.h"

namespace ov {

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Starts a frame: clears the target.
    virtual void beginFrame() = 0;
    /// Ends a frame: flushes what was queued and presents it.
    virtual void endFrame() = 0;
    /// Queues a solid rectangle given in node space, mapped to world by `toWorld`.
    virtual void drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) = 0;
};

}  // namespace ov
