// SPDX-License-Identifier: MIT
#include "shell/Loading.h"

#include "base/Router.h"
#include "shell/CallBack.h"
#include "shell/ShellArt.h"

#include "scene/Director.h"

ov::Scene* Loading::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (Loading* layer = Loading::create()) scene->addChild(layer);
    return scene;
}

Loading* Loading::create() { return ov::createAuto<Loading>(); }

bool Loading::init() {
    if (!ov::Layer::init()) return false;
    setName(kLoadingScreenName);
    ov::Size visible = ov::Director::instance().getVisibleSize();
    ov::Node* background = ShellArt::picture("bg/start_bg.jpg");
    background->setPosition({visible.width * 0.5f, visible.height * 0.5f});
    addChild(background);
    CallBack::getInstance()->showLoadFace(this);
    return true;
}
