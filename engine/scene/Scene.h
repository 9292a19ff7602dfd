// SPDX-License-Identifier: MIT
#pragma once
// Scenes and layers: the roots of what is on screen, sized to the visible area.

#include "scene/Node.h"

namespace ov {

/// The root of one screen. Its origin is the bottom left of the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

/// A full-screen container; screens and pop-ups derive from it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace ov
