// SPDX-License-Identifier: MIT
#include "StartScene.h"

// Builds a scene and adds one StartScene layer if its creation succeeds.
ov::Scene* StartScene::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (StartScene* layer = ov::createAuto<StartScene>()) scene->addChild(layer);
    return scene;
}
