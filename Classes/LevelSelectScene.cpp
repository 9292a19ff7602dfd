// SPDX-License-Identifier: MIT
#include "LevelSelectScene.h"

// Wraps a new layer in a scene, which stays empty if creation fails.
ov::Scene* LevelSelectScene::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (LevelSelectScene* layer = ov::createAuto<LevelSelectScene>()) scene->addChild(layer);
    return scene;
}
