// SPDX-License-Identifier: MIT
#include "PlayLayer.h"

ov::Scene* PlayLayer::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (PlayLayer* layer = ov::createAuto<PlayLayer>()) scene->addChild(layer);
    return scene;
}
