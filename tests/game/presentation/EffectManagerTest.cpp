// SPDX-License-Identifier: MIT
// Effects: the score pop-up counts at once and leaves nothing behind, the combo bonus is read at the banner's
// end, the star trail's timing and call-back, and effects without a running level.
#include "presentation/EffectManager.h"
#include "presentation/EffectTarget.h"

#include "PlayTestSupport.h"
#include "PresentationTestSupport.h"

#include "particles/ParticleSystem.h"
#include "render/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using orbveil_test::LogCapture;

constexpr std::array<int, 10> kDigitWidths = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr std::array<int, 10> kDigitHeights = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

class EffectsOnField : public orbveil_test::BareField {
protected:
    EffectsOnField() {
        orbveil_test::registerDigitFrames("number_5", kDigitWidths, kDigitHeights);
        orbveil_test::registerDigitFrames("number_4", kDigitWidths, kDigitHeights);
        orbveil_test::registerFrame("combo.png", 100, 40);
        Number::getInstance()->loadNumber("number_5", "number_5_%d.png", 0);
        Number::getInstance()->loadNumber("number_4", "number_4_%d.png", 0);
        field = layer->bar;
        before = field->getChildren();
    }
    ~EffectsOnField() override { layer->bar = field; }

    /// Children the effects added to the bar.
    std::vector<ov::Node*> added() const {
        std::vector<ov::Node*> out;
        for (ov::Node* n : field->getChildren())
            if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
        return out;
    }

    orbveil_test::CleanArtCaches caches;
    ArtSprite* field = nullptr;  // the bar, kept when a test takes it from the level
    std::vector<ov::Node*> before;
};

TEST_F(EffectsOnField, ScorePopUpCountsAtOnceAndLeavesNothingBehind) {
    layer->setScore(40);
    EffectManager::showScoreEffect(layer.get(), {200, -300}, 60);
    EXPECT_EQ(layer->getScore(), 100);
    ASSERT_EQ(added().size(), 1u);
    ov::Node* popUp = added()[0];
    EXPECT_EQ(popUp->getChildrenCount(), 2u);  // "6" and "0"
    EXPECT_EQ(popUp->getPosition(), ov::Vec2(200, -300));

    harness.stepSeconds(0.75f);
    ASSERT_EQ(added().size(), 1u);
    EXPECT_NEAR(popUp->getPosition().y, -300 + 20 * 0.75f / 0.8f, 0.5f);
    harness.stepSeconds(0.05f);
    EXPECT_TRUE(added().empty());
    EXPECT_EQ(layer->getScore(), 100);
}

// Pop-ups of neighbouring bubbles, or of falls and bonus shots landing on one spot, never touch: each is read
// as its own number ("10 10 10", not "101010"), while every one still counts.
TEST_F(EffectsOnField, ScorePopUpsNeverRunTogether) {
    struct Case {
        const char* what;
        std::vector<ov::Vec2> spots;  // pop-ups in the order they start
        float secondsBetween;         // time between starts (they rise 20 units in 0.8 s)
    };
    std::vector<ov::Vec2> row, pile, twoRows;
    for (int c = 0; c < 11; ++c) row.push_back({30.5f + 61.0f * static_cast<float>(c), -300});
    for (int i = 0; i < 6; ++i) pile.push_back({300, -900});
    for (int c = 0; c < 11; ++c) {
        twoRows.push_back({30.5f + 61.0f * static_cast<float>(c), -300});
        twoRows.push_back({61.0f + 61.0f * static_cast<float>(c), -353});
    }
    const Case cases[] = {{"a burst along one row", row, 0},
                          {"falls landing on one spot", pile, 0},
                          {"a pile landing over time", pile, 0.1f},
                          {"two rows bursting in turn", twoRows, 1.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->setScore(0);
        for (const ov::Vec2& at : c.spots) {
            EffectManager::showScoreEffect(layer.get(), at, 10);
            if (c.secondsBetween > 0) harness.stepSeconds(c.secondsBetween);
        }
        EXPECT_EQ(layer->getScore(), 10 * static_cast<int>(c.spots.size()));
        const std::vector<ov::Node*> popUps = added();
        ASSERT_EQ(popUps.size(), c.spots.size());
        for (size_t i = 0; i < popUps.size(); ++i)
            for (size_t j = i + 1; j < popUps.size(); ++j)
                EXPECT_FALSE(popUps[i]->getBoundingBox().intersects(popUps[j]->getBoundingBox())) << i << " and " << j;
        harness.stepSeconds(1.0f);
        EXPECT_TRUE(added().empty());
    }
}

// A level that keeps its pop-ups out of one rectangle (the play screen's shots counter).
class KeepOutLevel : public EffectTarget {
public:
    KeepOutLevel(ov::Node* bar, ov::Rect keepOut) : bar_(bar), keepOut_(keepOut) {}
    ov::Node* effectLayer() const override { return bar_; }
    void addScore(int points) override { score += points; }
    int currentCombo() const override { return 0; }
    ov::Rect popUpKeepOut() const override { return keepOut_; }
    int score = 0;

private:
    ov::Node* bar_;
    ov::Rect keepOut_;
};

// A pop-up that would cover the counter, even by its edge, is lifted clear above it; one beside it or with no
// counter to avoid stays where its bubble was. Each still counts.
TEST_F(EffectsOnField, ScorePopUpsStayOutOfTheShotsCounter) {
    const ov::Rect counter(300, -1000, 120, 100);
    struct Case {
        const char* what;
        ov::Rect keepOut;
        std::vector<ov::Vec2> spots;
        bool moved;
    };
    const Case cases[] = {
        {"on the counter", counter, {{360, -950}}, true},
        {"over its lower edge", counter, {{360, -1003}}, true},
        {"over its upper edge", counter, {{310, -897}}, true},
        {"a pile on it", counter, {{360, -950}, {360, -950}, {361, -940}}, true},
        {"beside it", counter, {{250, -950}}, false},
        {"above it", counter, {{360, -880}}, false},
        {"no counter", ov::Rect(), {{360, -950}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepOutLevel level(field, c.keepOut);
        for (const ov::Vec2& at : c.spots) EffectManager::showScoreEffect(&level, at, 10);
        EXPECT_EQ(level.score, 10 * static_cast<int>(c.spots.size()));
        const std::vector<ov::Node*> popUps = added();
        ASSERT_EQ(popUps.size(), c.spots.size());
        for (size_t i = 0; i < popUps.size(); ++i) {
            const ov::Rect box = popUps[i]->getBoundingBox();
            if (c.keepOut.size.width > 0) {
                EXPECT_FALSE(box.intersects(c.keepOut)) << i;
            }
            if (!c.moved) {
                EXPECT_EQ(popUps[i]->getPosition(), c.spots[i]) << i;
            }
            for (size_t j = i + 1; j < popUps.size(); ++j) EXPECT_FALSE(box.intersects(popUps[j]->getBoundingBox()));
        }
        if (c.moved) {
            EXPECT_NE(popUps[0]->getPosition(), c.spots[0]);
        }
        harness.stepSeconds(1.0f);
        EXPECT_TRUE(added().empty());
    }
}

TEST_F(EffectsOnField, ComboBonusUsesTheCounterAtTheEndOfTheBanner) {
    struct Case {
        int atStart, atEnd, bonus;
    };
    const Case cases[] = {{3, 3, 100}, {7, 7, 200}, {3, 7, 200}, {5, 6, 200}, {9, 2, 0}};
    for (const Case& c : cases) {
        layer->setScore(0);
        layer->comboCount = c.atStart;
        EffectManager::showComboEffect(layer.get(), {360, -500});
        ASSERT_EQ(added().size(), 1u);
        ov::Node* banner = added()[0];
        ASSERT_EQ(banner->getChildrenCount(), 1u);
        ov::Node* count = banner->getChildren()[0];
        EXPECT_EQ(count->getChildrenCount(), std::to_string(c.atStart).size());  // the counter at the call
        EXPECT_EQ(count->getPosition(), ov::Vec2(100, 0));                       // right after the word
        EXPECT_TRUE(banner->isCascadeOpacityEnabled());
        EXPECT_TRUE(count->isCascadeOpacityEnabled());

        harness.stepSeconds(0.5f);
        layer->comboCount = c.atEnd;  // a shot resolved while the banner ran
        harness.stepSeconds(0.45f);
        EXPECT_EQ(layer->getScore(), 0) << c.atStart << "->" << c.atEnd;
        EXPECT_LT(count->getDisplayedOpacity(), 255);  // fading with the word
        harness.stepSeconds(0.05f);
        EXPECT_EQ(layer->getScore(), c.bonus) << c.atStart << "->" << c.atEnd;

        // The banner is gone and the bonus pop-up floats for 0.6 s, then goes too.
        ASSERT_EQ(added().size(), 1u);
        ov::Node* bonus = added()[0];
        EXPECT_NE(bonus, banner);
        EXPECT_EQ(bonus->getScaleX(), 1.2f);
        EXPECT_EQ(bonus->getChildrenCount(), std::to_string(c.bonus).size());
        harness.stepSeconds(0.6f);
        EXPECT_TRUE(added().empty());
    }
}

TEST_F(EffectsOnField, StarTrailFliesAt720PointsASecondThenCallsBack) {
    struct Case {
        ov::Vec2 from, to;
        int frames;  // frames of 1/60 s until the call-back has run
    };
    const Case cases[] = {
        {{0, 0}, {360, 0}, 30},        // 360 points: 0.5 s
        {{100, 100}, {100, 820}, 60},  // 720 points straight up: 1 s
        {{10, 10}, {226, 298}, 30},    // 360 points on a slant (216 across, 288 up): 0.5 s
        {{50, 60}, {50, 60}, 1},       // no way to go: at the first step
    };
    for (const Case& c : cases) {
        int calls = 0;
        ov::Node* parent = layer.get();
        const size_t kids = parent->getChildrenCount();
        EffectManager::showStarPathEffect(parent, c.from, c.to, [&calls] { ++calls; });
        ASSERT_EQ(parent->getChildrenCount(), kids + 1);
        ov::Node* trail = parent->getChildren().back();
        auto* particles = dynamic_cast<ov::ParticleSystem*>(trail);
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(particles->getPositionType(), ov::ParticleSystem::PositionType::Free);
        EXPECT_EQ(trail->getPosition(), c.from);
        if (c.frames > 1) {
            harness.stepFrames(c.frames - 1);
            EXPECT_EQ(calls, 0) << c.to.x << "," << c.to.y;
        }
        harness.stepFrames(1);
        EXPECT_EQ(calls, 1) << c.to.x << "," << c.to.y;
        EXPECT_EQ(parent->getChildrenCount(), kids);  // the trail removed itself
        harness.stepFrames(5);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(EffectsOnField, StarTrailWithoutAParentStillCallsBack) {
    LogCapture log;
    int calls = 0;
    EffectManager::showStarPathEffect(nullptr, {0, 0}, {100, 0}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.lines.size(), 1u);
    EffectManager::showStarPathEffect(layer.get(), {0, 0}, {0, 0}, nullptr);  // no call-back is fine too
    harness.stepFrames(2);
}

TEST_F(EffectsOnField, ScoreAndComboWithoutARunningLevelDoNothing) {
    LogCapture log;
    EffectManager::showScoreEffect(nullptr, {0, 0}, 10);
    EffectManager::showComboEffect(nullptr, {0, 0});
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_TRUE(added().empty());
}

TEST_F(EffectsOnField, ComboBonusWithoutARunningLevelIsDropped) {
    layer->comboCount = 3;
    EffectManager::showComboEffect(layer.get(), {0, 0});
    harness.stepSeconds(0.5f);
    layer->bar = nullptr;  // the level's field went while its banner was still up
    LogCapture log;
    harness.stepSeconds(0.6f);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_TRUE(added().empty());
}

}  // namespace
