// SPDX-License-Identifier: MIT
// The harness: every test starts from the process-wide state of a fresh process, whatever ran before it.
#include "MediaFixtures.h"
#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/BitmapLabel.h"
#include "render/SpriteFrame.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using namespace test;

// Before each test of this program the harness puts the process back as it starts, so the tests pass in any
// order and any number to a process (--gtest_shuffle, --gtest_repeat).
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Harness::resetProcessState(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return true;
}();

TEST(Harness, ResetProcessStateEmptiesEveryCacheAndService) {
    ASSERT_TRUE(registered);
    {
        Harness h;
        writeSolidPng(h.writableDir() + "a.png", 4, 4, Color4B(1, 2, 3, 255));
        ASSERT_NE(TextureCache::instance().addImage(h.writableDir() + "a.png"), nullptr);
        Texture* t = TextureCache::instance().getTextureForKey(h.writableDir() + "a.png");
        ASSERT_NE(t, nullptr);
        SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, 2, 2)), "f.png");
        FileUtils::instance().addSearchPath("/somewhere");
        Director::instance().runScene(Scene::create());
        Audio::instance().playEffect("x.ogg");
    }
    Harness::resetProcessState();
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(SpriteFrameCache::instance().size(), 0u);
    EXPECT_TRUE(FileUtils::instance().searchPaths().empty());
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    ASSERT_NE(Audio::instance().recorder(), nullptr);
    EXPECT_TRUE(Audio::instance().recorder()->effectFiles().empty());
}

}  // namespace
}  // namespace ov
