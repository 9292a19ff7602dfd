// SPDX-License-Identifier: MIT
#pragma once
// The loading screen's layer: the start picture and the loading face with its timer.

#include "scene/Scene.h"

class Loading : public ov::Layer {
public:
    /// A new scene holding one new loading layer.
    static ov::Scene* createScene();
    /// A new autoreleased loading layer, or nullptr.
    static Loading* create();
    /// Adds the start picture and the loading face (with its timer) to the layer.
    bool init() override;
};
