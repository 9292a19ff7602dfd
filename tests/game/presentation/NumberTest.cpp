// SPDX-License-Identifier: MIT
// Digit fonts: the centred layout of multi-digit numbers, series loading and replacement, bad input.
#include "presentation/Number.h"

#include "GameTestSupport.h"
#include "PresentationTestSupport.h"

#include "harness/Harness.h"
#include "render/Sprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using orbveil_test::CleanArtCaches;
using orbveil_test::LogCapture;
using orbveil_test::registerDigitFrames;

// Digit pictures of different widths, and a digit 0 taller than the rest: the layout must use equal cells of
// the average width and the height of digit 0 whatever digits a number has.
constexpr std::array<int, 10> kWidths = {20, 8, 14, 16, 18, 17, 19, 15, 21, 22};
constexpr std::array<int, 10> kHeights = {40, 30, 30, 30, 30, 30, 30, 30, 30, 30};

// Gives every test a loaded series named number_5, built from frames number_5_0.png to
// number_5_9.png. Number is reached through getInstance, so tests and fixture work on the same
// store.
class NumberFont : public ::testing::Test {
protected:
    NumberFont() {
        registerDigitFrames("number_5", kWidths, kHeights);
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed load is recorded here and the test body still runs.
        EXPECT_TRUE(Number::getInstance()->loadNumber("number_5", "number_5_%d.png", 0));
    }
    ov::SpriteFrame* frame(int d) const {
        return ov::SpriteFrameCache::instance().getSpriteFrameByName("number_5_" + std::to_string(d) + ".png");
    }

    ov::Harness harness;
    CleanArtCaches caches;
};

TEST_F(NumberFont, CentredLayoutPutsTheMostSignificantDigitInTheFirstCell) {
    // The values run from one digit to ten. INT_MAX has its leading digit at weight 10^9, the
    // largest power of ten an int can hold, so splitting it must not overflow by stepping on to
    // 10^10.
    const int values[] = {0, 7, 10, 120, 4096, 99999, INT_MAX};
    for (int value : values) {
        const std::string text = std::to_string(value);
        // Nothing has adopted the returned node as a child, so the RefPtr keeps it alive while it
        // is inspected.
        ov::RefPtr<ov::Node> node = Number::getInstance()->convert("number_5", value, Number::GRAVITY_CENTER);
        ASSERT_NE(node.get(), nullptr);
        const auto& kids = node->getChildren();
        ASSERT_EQ(kids.size(), text.size()) << value;

        // For 120 the widths are 8 + 14 + 20 = 42, which makes three cells of 14. Child 0 is the
        // digit 0 in cell 2 with its centre at 35, and child 2 is the digit 1 in cell 0 with its
        // centre at 7.
        float width = 0;
        for (char c : text) width += float(kWidths[size_t(c - '0')]);
        EXPECT_FLOAT_EQ(node->getContentSize().width, width) << value;
        EXPECT_FLOAT_EQ(node->getContentSize().height, 40.0f) << value;  // digit 0's height, even for 7

        const float n = float(text.size());
        const float cell = width / n;
        for (size_t k = 0; k < kids.size(); ++k) {
            // Child k is the digit of weight 10^k; it sits in cell j counted from the left.
            const size_t j = text.size() - 1 - k;
            auto* digit = dynamic_cast<ov::Sprite*>(kids[k]);
            ASSERT_NE(digit, nullptr);
            EXPECT_EQ(digit->getSpriteFrame(), frame(text[j] - '0')) << value << " child " << k;
            EXPECT_NEAR(digit->getPosition().x, (float(j) + 0.5f) * cell, 1e-3f) << value << " child " << k;
            // Half of the 40 that digit 0 gives. The 30 high digits are centred on the same line,
            // so they do not sit on the bottom edge.
            EXPECT_FLOAT_EQ(digit->getPosition().y, 20.0f) << value << " child " << k;
            EXPECT_EQ(digit->getAnchorPoint(), ov::Vec2(0.5f, 0.5f));
        }
    }
}

// Splitting by repeated division until nothing is left would give no digits for 0, so this value
// needs its own check. The single child sits at half of the 20 by 40 picture.
TEST_F(NumberFont, ZeroIsOneDigitTheSizeOfItsPicture) {
    ov::RefPtr<ov::Node> node = Number::getInstance()->convert("number_5", 0, Number::GRAVITY_CENTER);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    EXPECT_EQ(node->getContentSize(), ov::Size(20, 40));
    EXPECT_EQ(node->getChildren()[0]->getPosition(), ov::Vec2(10, 20));
}

// The number 120 is 42 wide. GRAVITY_CENTER lays its cells from 0 to 42, GRAVITY_LEFT from -42 to
// 0 and GRAVITY_RIGHT from -21 to 21. Only the shift differs, the cell size and the order of the
// children stay the same.
TEST_F(NumberFont, OtherGravitiesShiftTheSameCells) {
    struct Case {
        Number::_gravity gravity;
        float shift;  // in units of the number's width
    };
    const Case cases[] = {
        {Number::GRAVITY_LEFT, -1.0f}, {Number::GRAVITY_CENTER, 0.0f}, {Number::GRAVITY_RIGHT, -0.5f}};
    const float width = float(kWidths[1] + kWidths[2] + kWidths[0]);
    for (const Case& c : cases) {
        ov::RefPtr<ov::Node> node = Number::getInstance()->convert("number_5", 120, c.gravity);
        ASSERT_EQ(node->getChildrenCount(), 3u);
        // Child 2 is the leading digit, so it stands in the middle of the first cell, at 7 plus
        // the shift. Child 0 is the last digit, at 35 plus the shift.
        EXPECT_NEAR(node->getChildren()[2]->getPosition().x, width / 6 + c.shift * width, 1e-3f) << c.gravity;
        EXPECT_NEAR(node->getChildren()[0]->getPosition().x, width * 5 / 6 + c.shift * width, 1e-3f) << c.gravity;
    }
}

// Callers get an empty node of zero size instead of null, so they can add the result to a scene
// without checking it first.
TEST_F(NumberFont, BadInputLogsOnceAndDrawsNothing) {
    struct Case {
        const char* what;
        const char* name;
        int value;
    };
    const Case cases[] = {
        {"series never loaded", "number_9", 5},
        {"no name", nullptr, 5},
        {"negative value", "number_5", -12},
    };
    for (const Case& c : cases) {
        // A new capture for each case counts that case alone. Three identical calls must leave one
        // line, so a number converted every frame cannot flood the log.
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            ov::RefPtr<ov::Node> node = Number::getInstance()->convert(c.name, c.value, Number::GRAVITY_CENTER);
            ASSERT_NE(node.get(), nullptr) << c.what;
            EXPECT_EQ(node->getChildrenCount(), 0u) << c.what;
            EXPECT_EQ(node->getContentSize(), ov::Size()) << c.what;
        }
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
    }
}

TEST_F(NumberFont, MissingFrameKeepsTheLoadedSeries) {
    NumberSeries* before = Number::getInstance()->getSeries("number_5");
    // Takes one picture away after the series was loaded, so loading the same name again must fail
    // at digit 7.
    ov::SpriteFrameCache::instance().removeSpriteFrameByName("number_5_7.png");
    LogCapture log;
    EXPECT_FALSE(Number::getInstance()->loadNumber("number_5", "number_5_%d.png", 0));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("number_5_7.png"), std::string::npos);
    // The same pointer as before shows that a failed load does not replace the stored series. A
    // new series may take the name only when it is complete.
    EXPECT_EQ(Number::getInstance()->getSeries("number_5"), before);
    // A font whose frames were never there is not stored at all.
    EXPECT_FALSE(Number::getInstance()->loadNumber("number_4", "number_4_%d.png", 0));
    EXPECT_EQ(Number::getInstance()->getSeries("number_4"), nullptr);
    ov::RefPtr<ov::Node> node = Number::getInstance()->convert("number_4", 3, Number::GRAVITY_CENTER);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(NumberFont, LoadingUnderAnExistingNameReleasesTheOldSeries) {
    harness.stepFrames(1);  // lets the autorelease pool drop the creator's reference
    // Our own reference keeps the old series readable after the store has let go of it. Without it
    // the count below would be read from freed memory.
    ov::RefPtr<NumberSeries> old = Number::getInstance()->getSeries("number_5");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->refCount(), 2u);  // the store's and ours
    registerDigitFrames("other", kWidths, kHeights);
    ASSERT_TRUE(Number::getInstance()->loadNumber("number_5", "other_%d.png", 0));
    // Only our reference is left. A count still at 2 would mean that the store leaked the series
    // it replaced.
    EXPECT_EQ(old->refCount(), 1u);
    EXPECT_NE(Number::getInstance()->getSeries("number_5"), old.get());
    // The name number_5 now leads to pictures named other_, so the name of a series and the
    // pattern of its files are independent.
    EXPECT_EQ(Number::getInstance()->getSeries("number_5")->at(3),
              ov::SpriteFrameCache::instance().getSpriteFrameByName("other_3.png"));
}

// Uses a series directly, without the store. Its loadNumber returns nothing, so success is read
// from isComplete and size.
TEST(NumberSeries, FramesComeFromTheNamesOfThePatternFromStart) {
    ov::Harness harness;
    CleanArtCaches caches;
    std::array<int, 10> w{}, h{};
    w.fill(10), h.fill(10);
    registerDigitFrames("n", w, h);
    registerDigitFrames("m", w, h);  // m_0 .. m_9, of which m_5.. are used below with n_ for the rest
    ov::RefPtr<NumberSeries> s = NumberSeries::create();
    s->loadNumber("n_%d.png", 0);
    ASSERT_TRUE(s->isComplete());
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(s->at(d), ov::SpriteFrameCache::instance().getSpriteFrameByName("n_" + std::to_string(d) + ".png"));
    // A digit outside 0 to 9 gives null and does not read past the frames.
    EXPECT_EQ(s->at(-1), nullptr);
    EXPECT_EQ(s->at(10), nullptr);

    // A start other than 0 shifts the names: m_%d from 0 gives m_0..m_9, from 5 it asks for m_5..m_14.
    LogCapture log;
    ov::RefPtr<NumberSeries> shifted = NumberSeries::create();
    shifted->loadNumber("m_%d.png", 5);
    // Of the ten names asked for, m_5 to m_9 exist and m_10 to m_14 do not, which leaves five
    // frames. Index 0 is the first name asked for, m_5, and not the picture numbered 0. The five
    // missing names share one log line.
    EXPECT_EQ(shifted->size(), 5);
    EXPECT_EQ(shifted->at(0), ov::SpriteFrameCache::instance().getSpriteFrameByName("m_5.png"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("m_14.png"), std::string::npos);
}

// The pattern is for a printf-style call with one int. A second conversion or %s would read an
// argument that was not passed, %n would write through one, and %ld expects another size. In "%%d"
// the percent sign is escaped, so no conversion is left and ten digits would share one name.
TEST(NumberSeries, OnlyOneIntegerConversionIsAcceptedAsAPattern) {
    struct Case {
        const char* format;
        bool safe;
    };
    const Case cases[] = {
        {"number_5_%d.png", true}, {"n_%02d.png", true}, {"100%%_%i", true}, {nullptr, false}, {"number.png", false},
        {"%d_%d.png", false},      {"%s.png", false},    {"%n", false},      {"%ld", false},   {"%.300d", false},
        {"%300d", false},          {"%1$d", false},      {"%%d", false},     {"tail%", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberSeries::isSafeDigitPattern(c.format), c.safe) << (c.format ? c.format : "null");

    ov::Harness harness;
    LogCapture log;
    ov::RefPtr<NumberSeries> s = NumberSeries::create();
    s->loadNumber("%s_%d", 0);
    // A refused pattern leaves the series empty and costs one log line, not one for each of the
    // ten digits.
    EXPECT_EQ(s->size(), 0);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
