// SPDX-License-Identifier: MIT
#include "presentation/DialogKeys.h"

#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "scene/Director.h"
#include "scene/Node.h"

bool DialogKeys::isBack(ov::KeyCode code) { return code == ov::KeyCode::Back || code == ov::KeyCode::Menu; }

void DialogKeys::closeOnBack(ov::Node* dialog, std::function<void()> onBack) {
    listen(dialog, std::move(onBack), false);
}

void DialogKeys::closeOnAnyKey(ov::Node* hint, std::function<void()> onKey) { listen(hint, std::move(onKey), true); }

void DialogKeys::listen(ov::Node* node, std::function<void()> action, bool anyKey) {
    if (!node) return;
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyPressed = [](ov::KeyCode, ov::Event* e) { e->stopPropagation(); };
    keys->onKeyReleased = [action = std::move(action), anyKey](ov::KeyCode code, ov::Event* e) {
        e->stopPropagation();
        if (action && (anyKey || isBack(code))) action();
    };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, node);
}
