// SPDX-License-Identifier: MIT
#include "scene/Scene.h"

#include "scene/Director.h"

namespace ov {

// Both init() methods take their size from the director, so its visible size must be known before
// they run.
Scene* Scene::create() { return createAuto<Scene>(); }

bool Scene::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

Layer* Layer::create() { return createAuto<Layer>(); }

bool Layer::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

}  // namespace ov
