// SPDX-License-Identifier: MIT
#include "shell/Loading.h"

#include "base/Router.h"
#include "shell/CallBack.h"
#include "shell/ShellArt.h"

#include "scene/Director.h"

#include <vector>

// Builds the first screen as a scene with one layer, whose init adds the start picture, places it
// and then has CallBack show the loading face. layOut finds both by node name, so the names must
// be set before it runs. It is used for the first placing and again after a resize.
ov::Scene* Loading::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (Loading* layer = Loading::create()) scene->addChild(layer);
    return scene;
}

Loading* Loading::create() { return ov::createAuto<Loading>(); }

bool Loading::init() {
    if (!ov::Layer::init()) return false;
    setName(kLoadingScreenName);
    ov::Node* background = ShellArt::picture("bg/start_bg.jpg");
    background->setName(kStartPictureName);
    addChild(background);
    layOut(this);
    CallBack::getInstance()->showLoadFace(this);
    return true;
}

void Loading::layOut(ov::Node* scene) {
    if (!scene) return;
    const ov::Size visible = ov::Director::instance().getVisibleSize();
    std::vector<ov::Node*> holders{scene};
    // Faces may hang on the scene as well as on its layer, so both are searched; init passes the
    // layer itself, which is then the only holder.
    if (!dynamic_cast<Loading*>(scene))
        for (ov::Node* child : scene->getChildren())
            if (dynamic_cast<Loading*>(child)) holders.push_back(child);
    for (ov::Node* holder : holders) {
        if (ov::Node* background = holder->getChildByName(kStartPictureName)) {
            // The picture is centred and covers the tallest screens, scaled up when it is shorter than they are.
            const float art = background->getContentSize().height;
            // A picture 1000 high on a screen 1250 high is scaled by 1.25; a height of 0 keeps 1.0
            // and avoids the division.
            background->setScale(art > 0 && visible.height > art ? visible.height / art : 1.0f);
            background->setPosition({visible.width * 0.5f, visible.height * 0.5f});
        }
        for (ov::Node* child : holder->getChildren())
            if (child->getName() == kLoadFaceName) child->setPosition(CallBack::loadFacePlace());
    }
}
