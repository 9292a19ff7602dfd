// SPDX-License-Identifier: MIT
#include "demo/DemoScene.h"

#include "scene/Scene.h"

namespace ov {

Scene* createDemoScene() { return Scene::create(); }

}  // namespace ov
