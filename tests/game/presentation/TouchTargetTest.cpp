// SPDX-License-Identifier: MIT
// The smallest touch target (TouchTarget): growing one button, and every button of the screens and pop-ups.
#include "presentation/TouchTarget.h"

#include "ScreenTestSupport.h"

#include "economy/ShoppingLayer.h"
#include "editor/LevelEditor.h"
#include "play/PlayLayer.h"
#include "screens/LevelSelectScene.h"
#include "screens/PopManager.h"
#include "screens/StartScene.h"

#include "ui/Button.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orbveil_test {
namespace {

// Checks touch sizes at two levels: one bare node passed through TouchTarget::grow, then the real
// screens. For the screens, each case opens one, lets it settle, and collects its live buttons by
// walking the scene tree from the root. Sizes are compared after the scales of all parent nodes,
// so a button inside a shrunken panel is judged by what shows. The cases share process-wide state
// (the director, the tip count, the offer switch), which has to be put back after each one.
TEST(TouchTarget, GrowsTheShorterSideEvenlyToTheSmallest) {
    struct Case {
        ov::Size size;
        float scale;
        float scaleAfter;
    };
    // scaleAfter is the resulting scale, not a factor on the old one: 50 x 50 at 1.1 shows 55 and
    // ends at 82 / 50 = 1.64. The shorter side decides, so 150 x 62 takes 82 / 62. A side of zero
    // leaves the scale alone.
    const Case cases[] = {
        {{72, 72}, 1.0f, 82.0f / 72}, {{150, 62}, 1.0f, 82.0f / 62}, {{50, 50}, 1.1f, 82.0f / 50},
        {{82, 82}, 1.0f, 1.0f},       {{100, 100}, 0.9f, 0.9f},      {{100, 100}, 0.5f, 82.0f / 100},
        {{0, 0}, 1.0f, 1.0f},         {{300, 0}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width << " x " << c.size.height << " at " << c.scale);
        ov::RefPtr<ov::Node> button(ov::Node::create());
        button->setContentSize(c.size);
        button->setScale(c.scale);
        TouchTarget::grow(button.get());
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scaleAfter);
        EXPECT_FLOAT_EQ(button->getScaleY(), c.scaleAfter);
    }
}

class ScreenButtons : public ScreenTest {
protected:
    /// Every button a touch could press now (visible, enabled), with its on-screen size in design units.
    struct Seen {
        std::string name;
        float width, height;
    };
    std::vector<Seen> pressable() const {
        std::vector<Seen> seen;
        std::function<void(ov::Node*)> walk = [&](ov::Node* n) {
            // A hidden node takes its whole subtree with it, while a disabled button is only left
            // out itself and its children are still walked.
            if (!n->isVisible()) return;
            if (auto* b = dynamic_cast<ov::Button*>(n); b && b->isEnabled()) {
                const ov::Size s = b->getContentSize();
                // Opposite corners in world space carry every ancestor's scale. The differences
                // equal the sides only for an unrotated button; fabs covers a mirrored one.
                const ov::Vec2 p0 = b->convertToWorldSpace({0, 0}), p1 = b->convertToWorldSpace({s.width, s.height});
                seen.push_back({b->getName(), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)});
            }
            for (ov::Node* c : n->getChildren()) walk(c);
        };
        if (h.scene()) walk(h.scene());
        return seen;
    }
    PlayLayer* play(int level) {
        DataManager::getInstance()->setCurrentLevel(level);
        present(PlayLayer::createScene());
        h.stepSeconds(2.0f);
        return runningLayer<PlayLayer>();
    }
};

// 44 CSS px on a 390 px wide phone: each button of each screen and pop-up, art and touch area alike.
TEST_F(ScreenButtons, EveryButtonIsAtLeastTheSmallestTouchTarget) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"title", [&] { present(StartScene::createScene()); }},
        {"map", [&] { present(LevelSelectScene::createScene()); }},
        {"play", [&] { play(2); }},
        {"pause menu", [&] { PopManager::pauseGame(play(2)); }},
        {"help sheet", [&] { PopManager::showHelp(play(2)); }},
        {"collection tip", [&] { PopManager::collectionTip(play(2)); }},
        {"shield tip", [&] { PopManager::shieldTip(play(2)); }},
        {"out of coins", [&] { PopManager::showLessCoins(play(2), nullptr); }},
        {"video offer", [&] { PopManager::showRewardVideoAddCoin(play(2), nullptr); }},
        {"daily gift",
         [&] {
             present(StartScene::createScene());
             PopManager::showDailyRewardConform(runningLayer<StartScene>(), {});
         }},
        {"pre-level offer",
         [&] {
             // The offer has to stay open here to be measured.
             ShoppingLayer::declineAtOnce = false;
             play(2);
         }},
        {"editor",
         [&] {
             present(ov::Scene::create());
             LevelEditor::startEditing(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        h.stepSeconds(2.0f);  // every button has grown in and every panel has landed
        const std::vector<Seen> buttons = pressable();
        // Without this, a screen that failed to open would pass with nothing to measure.
        EXPECT_FALSE(buttons.empty());
        for (const Seen& b : buttons) {
            // The slack absorbs float rounding where a side was scaled to exactly the minimum.
            EXPECT_GE(b.width, TouchTarget::MIN_SIDE - 0.01f) << b.name;
            EXPECT_GE(b.height, TouchTarget::MIN_SIDE - 0.01f) << b.name;
        }
        // The checks above are EXPECTs, so this clean-up runs even after a failure.
        ov::Director::instance().reset();
        PopManager::tippingCnt = 0;
        ShoppingLayer::declineAtOnce = true;
    }
}

}  // namespace
}  // namespace orbveil_test
