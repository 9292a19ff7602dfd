// SPDX-License-Identifier: MIT
#include "presentation/FocusRing.h"

#include "base/GameWide.h"

#include "input/Events.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The outline: a bright band this far outside the node's box, this thick (in the node's own units).
constexpr float kOutlineGap = 6;
// With a gap of 6 and a width of 5, each band runs from 6 units to 1 unit outside the box, so one
// unit stays clear around the node.
constexpr float kOutlineWidth = 5;
constexpr ov::Color4B kOutlineColor{255, 214, 64, 255};

bool shownWithAncestors(const ov::Node* node) {
    for (const ov::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Walks depth first. A hidden child cuts off everything below it, while a disabled button is left
// out but its children are still searched.
void collect(ov::Node* node, std::vector<ov::Button*>& out) {
    for (ov::Node* child : node->getChildren()) {
        if (!child->isVisible() || child->getName() == FocusRing::kOutlineName) continue;
        if (auto* b = dynamic_cast<ov::Button*>(child); b && b->isEnabled()) out.push_back(b);
        collect(child, out);
    }
}

// World space makes centres comparable between buttons that hang on different parents.
ov::Vec2 centreOf(const ov::Node* node) {
    const ov::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// One outline on screen: a dialog's focus takes it from the screen beneath.
void removeOutlines(ov::Node* node, const ov::Node* keep) {
    if (!node) return;
    // The ring on `keep` stays, so outline() can find it there and need not build it again.
    if (ov::Node* ring = node->getChildByName(FocusRing::kOutlineName); ring && node != keep)
        ring->removeFromParent(true);
    for (ov::Node* child : std::vector<ov::Node*>(node->getChildren())) removeOutlines(child, keep);
}

// A case-sensitive search anywhere in the name: "closeBtn" matches, "Close" does not.
bool looksLikeClose(const std::string& name) { return name.find("close") != std::string::npos; }

}  // namespace

FocusRing::FocusRing(Targets list, std::string preferred, bool spacePresses)
    : list_(std::move(list)), preferred_(std::move(preferred)), spacePresses_(spacePresses) {}

std::vector<FocusRing::Target> FocusRing::buttonsUnder(ov::Node* root) {
    std::vector<ov::Button*> buttons;
    // collect() checks visibility only below `root`, so the root and its ancestors are checked
    // here.
    if (!root || !shownWithAncestors(root)) return {};
    collect(root, buttons);
    std::vector<std::pair<ov::Vec2, ov::Button*>> placed;
    placed.reserve(buttons.size());
    for (ov::Button* b : buttons) placed.emplace_back(centreOf(b), b);
    // Reading order: rows from the top (centres within a few units are one row), then left to right.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) > 8) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Target> targets;
    for (auto& [at, b] : placed) {
        // The closure shares ownership of the button, so it outlives its own click even if the
        // click takes it off the screen.
        ov::RefPtr<ov::Button> held(b);
        targets.push_back({b, [held] { held->click(); }});
    }
    return targets;
}

bool FocusRing::isPress(ov::KeyCode code) { return code == ov::KeyCode::Return || code == ov::KeyCode::Space; }

// `out` is written only when the result is true; a caller must not read it otherwise.
bool FocusRing::moveFor(ov::KeyCode code, Move& out) {
    switch (code) {
    case ov::KeyCode::Up: out = Move::Up; return true;
    case ov::KeyCode::Down: out = Move::Down; return true;
    case ov::KeyCode::Left: out = Move::Left; return true;
    case ov::KeyCode::Right: out = Move::Right; return true;
    default: return false;
    }
}

size_t FocusRing::nearest(const std::vector<ov::Vec2>& centres, size_t from, Move move) {
    if (from >= centres.size()) return from;
    const ov::Vec2 d = move == Move::Up     ? ov::Vec2{0, 1}
                       : move == Move::Down ? ov::Vec2{0, -1}
                       : move == Move::Left ? ov::Vec2{-1, 0}
                                            : ov::Vec2{1, 0};
    size_t best = from;
    float bestScore = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        const float dx = centres[i].x - centres[from].x, dy = centres[i].y - centres[from].y;
        const float along = dx * d.x + dy * d.y;
        // This also skips `from` itself, whose distance is 0, so `best == from` below can mean
        // that nothing has been found yet.
        if (along <= 1) continue;  // not that way (or level with it)
        const float across = std::fabs(dx * d.y - dy * d.x);
        // Sideways distance costs double. Moving right from (0, 0), a point at (100, 0) scores 100
        // and one at (60, 30) scores 60 + 2 * 30 = 120, so the farther but straight one wins. On
        // equal scores the lower index stays.
        const float score = along + 2 * across;
        if (best == from || score < bestScore) best = i, bestScore = score;
    }
    return best;
}

// Fetches the targets afresh and keeps the focus if its node is still among them; otherwise it
// picks a default and stores it as the new focus. `index` is meaningful only when the result is
// not null.
ov::Node* FocusRing::settle(std::vector<Target>& targets, size_t& index) {
    targets = list_ ? list_() : std::vector<Target>{};
    if (targets.empty()) {
        focused_ = nullptr;
        return nullptr;
    }
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node == focused_.get()) return index = i, targets[i].node;
    // An index equal to the size means "not chosen yet"; each loop below runs only while that
    // holds, so the earlier rule wins.
    index = targets.size();
    if (!preferred_.empty())
        for (size_t i = 0; i < targets.size() && index == targets.size(); ++i)
            if (targets[i].node->getName() == preferred_) index = i;
    // Return means yes: Escape already closes, so a close button is the default only when it is all there is.
    for (size_t i = 0; i < targets.size() && index == targets.size(); ++i)
        if (!looksLikeClose(targets[i].node->getName())) index = i;
    if (index == targets.size()) index = 0;
    focused_ = targets[index].node;
    return focused_.get();
}

ov::Node* FocusRing::focused() {
    std::vector<Target> targets;
    size_t index = 0;
    return settle(targets, index);
}

// The first arrow already moves on from the default target, because settle() picks that before the
// move is worked out. Other keys return false, but still bring up the outline.
bool FocusRing::keyPressed(ov::KeyCode code) {
    gameWide().keysInUse = true;
    Move move;
    if (!moveFor(code, move)) {
        showOutline();
        return false;
    }
    std::vector<Target> targets;
    size_t index = 0;
    // An arrow counts as handled even when there is nothing to focus.
    if (!settle(targets, index)) return true;
    std::vector<ov::Vec2> centres;
    centres.reserve(targets.size());
    for (const Target& t : targets) centres.push_back(centreOf(t.node));
    focused_ = targets[nearest(centres, index, move)].node;
    outline(focused_.get());
    return true;
}

bool FocusRing::keyReleased(ov::KeyCode code) {
    if (!isPress(code) || (code == ov::KeyCode::Space && !spacePresses_)) return false;
    std::vector<Target> targets;
    size_t index = 0;
    if (!settle(targets, index)) return false;
    // `targets` is a local copy and no member is read after the call, so the press may destroy
    // this ring.
    if (targets[index].press) targets[index].press();
    return true;
}

void FocusRing::showOutline() {
    if (gameWide().keysInUse) outline(focused());
}

void FocusRing::outline(ov::Node* node) {
    if (outlined_ && outlined_.get() != node)
        if (ov::Node* old = outlined_->getChildByName(kOutlineName)) old->removeFromParent(true);
    // Recorded before the early return, so a null node also lets go of the one outlined before.
    outlined_ = node;
    if (!node || !gameWide().keysInUse) return;
    // Another FocusRing keeps its own `outlined_`, so its outline can only be found by searching
    // the scene.
    removeOutlines(ov::Director::instance().getRunningScene(), node);
    if (node->getChildByName(kOutlineName)) return;
    const ov::Size s = node->getContentSize();
    ov::Node* ring = ov::Node::create();
    ring->setName(kOutlineName);
    const float g = kOutlineGap, w = kOutlineWidth;
    // For a node of 100 by 40 the outer box is 112 by 52; the right band covers x from 101 to 106
    // and the top band y from 41 to 46.
    const float outerW = s.width + 2 * g, outerH = s.height + 2 * g;
    const struct {
        float x, y, width, height;
    } bands[] = {
        {-g, -g, outerW, w}, {-g, s.height + g - w, outerW, w}, {-g, -g, w, outerH}, {s.width + g - w, -g, w, outerH}};
    for (const auto& b : bands) {
        ov::ColorLayer* band = ov::ColorLayer::create(kOutlineColor, b.width, b.height);
        band->setAnchorPoint({0, 0});
        band->setPosition(b.x, b.y);
        ring->addChild(band);
    }
    node->addChild(ring, 100);
}
