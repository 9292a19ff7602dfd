// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the title screen until the real screen lands: a scene with one empty layer.

#include "scene/Scene.h"

class StartScene : public ov::Layer {
public:
    /// A new scene holding one new layer of this screen.
    static ov::Scene* createScene();
};
