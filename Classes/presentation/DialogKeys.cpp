// SPDX-License-Identifier: MIT
#include "presentation/DialogKeys.h"

#include "base/GameWide.h"
#include "presentation/FocusRing.h"

#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "scene/Director.h"
#include "scene/Node.h"

#include <algorithm>
#include <memory>

bool DialogKeys::isBack(ov::KeyCode code) { return code == ov::KeyCode::Back || code == ov::KeyCode::Menu; }

void DialogKeys::closeOnBack(ov::Node* dialog, std::function<void()> onBack, const std::string& preferred) {
    listen(dialog, std::move(onBack), false, preferred);
}

void DialogKeys::closeOnAnyKey(ov::Node* hint, std::function<void()> onKey) { listen(hint, std::move(onKey), true); }

namespace {

// Counts a dialog as open for as long as its key listener lives.
struct OpenDialog {
    OpenDialog() { gameWide().keyDialogs += 1; }
    ~OpenDialog() { gameWide().keyDialogs = std::max(0, gameWide().keyDialogs - 1); }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
};

}  // namespace

int DialogKeys::openCount() { return gameWide().keyDialogs; }

void DialogKeys::listen(ov::Node* node, std::function<void()> action, bool anyKey, const std::string& preferred) {
    if (!node) return;
    auto* keys = ov::KeyboardListener::create();
    auto open = std::make_shared<OpenDialog>();  // held by the listener's handlers
    if (anyKey) {
        keys->onKeyPressed = [open](ov::KeyCode, ov::Event* e) { e->stopPropagation(); };
        keys->onKeyReleased = [action = std::move(action)](ov::KeyCode, ov::Event* e) {
            e->stopPropagation();
            if (action) action();
        };
    } else {
        // The dialog's buttons take the focus: the arrows move it, Return (a pad's A) presses the focused one.
        // Space does not: it fires in play, and a shot fired as a dialog opens must not buy or watch anything.
        auto ring = std::make_shared<FocusRing>([node] { return FocusRing::buttonsUnder(node); }, preferred, false);
        keys->onKeyPressed = [ring, open](ov::KeyCode code, ov::Event* e) {
            e->stopPropagation();
            ring->keyPressed(code);
        };
        keys->onKeyReleased = [ring, action = std::move(action)](ov::KeyCode code, ov::Event* e) {
            e->stopPropagation();
            if (isBack(code)) {
                if (action) action();
            } else {
                ring->keyReleased(code);
            }
        };
        // A dialog opened by a key shows its focused button once its buttons are in.
        if (gameWide().keysInUse) node->scheduleOnce([ring](float) { ring->showOutline(); }, 0, "focusOutline");
    }
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, node);
}
