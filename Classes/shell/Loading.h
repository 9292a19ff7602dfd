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
    /// Places the start picture and the loading faces of a loading scene for the visible size of now: a resize
    /// lays the screen out again in place, its timers running on.
    static void layOut(ov::Node* scene);

    /// Name of the start picture behind the loading face.
    static constexpr const char* kStartPictureName = "startPicture";
    /// Name of each loading face (one on the layer, one on its scene).
    static constexpr const char* kLoadFaceName = "loadFace";
};
