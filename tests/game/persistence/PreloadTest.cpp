// SPDX-License-Identifier: MIT
// Preloading of the shared art (sheets, digit fonts, level-map pages) and of the sounds, each once per process.
#include "persistence/DataManager.h"
#include "presentation/Number.h"
#include "presentation/SoundManager.h"

#include "GameTestSupport.h"
#include "PresentationTestSupport.h"

#include "files/FileUtils.h"
#include "render/SpriteFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orbveil_test::CleanArtCaches;
using orbveil_test::LogCapture;
using orbveil_test::RecordingAudio;
using orbveil_test::TempResourceDir;
using orbveil_test::TempWritableDir;

// Checks that shared pictures and sounds are loaded once, under the names the game looks them up
// by, and what happens when some are absent. Fetching DataManager registers the art, so each test
// sets up its directories and search path before that call, and starts its LogCapture before it
// where loading messages count. Made-up sheets test the registering itself, while the packaged-art
// tests read the real res folder and skip themselves if it holds no art. The sound test uses a
// recorder in place of real audio and looks at the order of the requests.
std::vector<std::string> digitNames(const std::string& prefix) {
    std::vector<std::string> names;
    names.reserve(10);
    for (int d = 0; d < 10; ++d) names.push_back(prefix + "_" + std::to_string(d) + ".png");
    return names;
}

// Gives null for a name that is not registered, which the tests below use to show that something
// was not loaded.
ov::SpriteFrame* cached(const std::string& name) { return ov::SpriteFrameCache::instance().getSpriteFrameByName(name); }

class SharedArt : public ::testing::Test {
protected:
    SharedArt() {
        res.writeSheet("fonts/number/5.plist", "fonts/number/5.png", digitNames("number_5"), 31, 37);
        res.writeSheet("fonts/number/4.plist", "fonts/number/4.png", digitNames("number_4"), 24, 30);
        res.writeSheet("Plist.plist", "Plist.png", {"combo.png", "bar.png"}, 16, 16);
        res.writeSheet("Plist2.plist", "Plist2.png", {"title_bg.png"}, 16, 16);
        res.writeSheet("Cannon.plist", "Cannon.png", {"waiter.png"}, 16, 16);
        // The size matters: the first test expects each page's frame to be 720 by 1332, the full
        // picture.
        for (int i = 0; i < 4; ++i) res.writePicture("bg/select_" + std::to_string(i) + ".jpg", 720, 1332);
        // The members are built before this body runs, so the path is added after dir has done its
        // reset and is not lost to it.
        ov::FileUtils::instance().addSearchPath(res.root());
    }

    TempWritableDir dir;  // first: it resets the file access the search path is added to
    TempResourceDir res;
    CleanArtCaches caches;
};

TEST_F(SharedArt, TheProgressStoreRegistersSheetsFontsAndPages) {
    DataManager* dm = DataManager::getInstance();
    // No explicit loadResource call is needed; fetching the instance has already done the loading.
    EXPECT_TRUE(dm->isResourceLoaded());
    for (const char* name : {"combo.png", "bar.png", "title_bg.png", "waiter.png"})
        EXPECT_NE(cached(name), nullptr) << name;
    for (int i = 0; i < 4; ++i) {
        // Pages are registered under the bare file name, without the "bg/" folder they are stored
        // in.
        ov::SpriteFrame* page = cached("select_" + std::to_string(i) + ".jpg");
        ASSERT_NE(page, nullptr) << i;
        EXPECT_FALSE(page->isEmpty()) << i;
        EXPECT_EQ(page->getOriginalSize(), ov::Size(720, 1332)) << i;
        EXPECT_EQ(page->getRect(), ov::Rect(0, 0, 720, 1332)) << i;
    }
    for (const char* font : {"number_4", "number_5"}) {
        NumberSeries* series = Number::getInstance()->getSeries(font);
        ASSERT_NE(series, nullptr) << font;
        ASSERT_EQ(series->size(), 10) << font;
        // Compares pointers: the series must hold the very frames that are in the cache, with
        // digit d at index d, not copies of them.
        for (int d = 0; d < 10; ++d)
            EXPECT_EQ(series->at(d), cached(std::string(font) + "_" + std::to_string(d) + ".png")) << font << d;
    }
}

TEST_F(SharedArt, ASecondCallDoesNothing) {
    DataManager* dm = DataManager::getInstance();
    NumberSeries* five = Number::getInstance()->getSeries("number_5");
    // Taking out one map page and one sheet frame leaves gaps that a repeated load would fill
    // again, so their staying empty proves that loadResource returned without loading.
    ov::SpriteFrameCache::instance().removeSpriteFrameByName("select_2.jpg");
    ov::SpriteFrameCache::instance().removeSpriteFrameByName("bar.png");
    dm->loadResource();
    EXPECT_EQ(Number::getInstance()->getSeries("number_5"), five);  // not loaded again (that would replace it)
    EXPECT_EQ(cached("select_2.jpg"), nullptr);
    EXPECT_EQ(cached("bar.png"), nullptr);
}

TEST(PackagedArt, HoldsEverythingThePreloadRegisters) {
    TempWritableDir dir;
    CleanArtCaches caches;
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    if (!ov::FileUtils::instance().isFileExist("Plist.plist")) GTEST_SKIP() << "no packaged art in res/";
    LogCapture log;
    DataManager::getInstance();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (int i = 0; i < 4; ++i) {
        ov::SpriteFrame* page = cached("select_" + std::to_string(i) + ".jpg");
        ASSERT_NE(page, nullptr) << i;
        ASSERT_NE(page->getTexture(), nullptr) << i;
        // Checks the texture, not only the frame, so a packaged picture of another size is
        // noticed.
        EXPECT_EQ(page->getTexture()->getContentSize(), ov::Size(720, 1332)) << i;
    }
    for (const char* font : {"number_4", "number_5"}) {
        NumberSeries* series = Number::getInstance()->getSeries(font);
        ASSERT_NE(series, nullptr) << font;
        EXPECT_TRUE(series->isComplete()) << font;
    }
    // The effects' own frame and trail are packaged too.
    EXPECT_NE(cached("combo.png"), nullptr);
    // Only the presence of this file is checked, as it is not looked up in the frame cache.
    EXPECT_TRUE(ov::FileUtils::instance().isFileExist("starsLz.plist"));
}

TEST(PackagedArt, HoldsEverySoundTheCuesPlay) {
    TempWritableDir dir;
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    if (!ov::FileUtils::instance().isFileExist("Plist.plist")) GTEST_SKIP() << "no packaged art in res/";
    // The list comes from SoundManager itself, so an effect added there is checked here without
    // touching this test.
    std::vector<std::string> files = SoundManager::effectFiles();
    files.push_back(SoundManager::kBackgroundMusic);
    for (const std::string& f : files) EXPECT_TRUE(ov::FileUtils::instance().isFileExist(f)) << f;
}

TEST(SharedArtMissing, AbsentArtIsSkippedQuietlyAndReportedWhereItIsUsed) {
    TempWritableDir dir;
    CleanArtCaches caches;
    LogCapture log;
    DataManager* dm = DataManager::getInstance();
    EXPECT_TRUE(dm->isResourceLoaded());
    // Missing art is no error at load time, and the store still counts as loaded. The complaint
    // comes later, from the code that wants to draw with it.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(cached("select_0.jpg"), nullptr);
    // Without its font, convert still returns a node, only one with no children, so the caller
    // need not handle null. The number has two digits, yet the whole call logs a single line.
    ov::RefPtr<ov::Node> node = Number::getInstance()->convert("number_5", 10, Number::GRAVITY_CENTER);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SharedArtMissing, AnIncompleteDigitSheetIsReported) {
    TempWritableDir dir;
    TempResourceDir res;
    CleanArtCaches caches;
    std::vector<std::string> nine = digitNames("number_5");
    // Drops number_5_9.png, the last name in the list, so the sheet exists but has a gap.
    nine.pop_back();
    res.writeSheet("fonts/number/5.plist", "fonts/number/5.png", nine, 31, 37);
    ov::FileUtils::instance().addSearchPath(res.root());
    LogCapture log;
    DataManager::getInstance();
    // One line in all: the number_4 font, the other sheets and the pages are missing altogether
    // and stay silent, while a sheet that is there but incomplete is reported.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("number_5_9.png"), std::string::npos);
    // An incomplete font is not registered at all, so no number can be drawn with a digit missing.
    EXPECT_EQ(Number::getInstance()->getSeries("number_5"), nullptr);
}

TEST(SoundPreload, EveryEffectThenTheMusicOncePerProcess) {
    TempWritableDir dir;
    RecordingAudio audio;
    // The flag is static and outlives a test, so an earlier preload in the same process would
    // otherwise turn the next call into a no-op.
    SoundManager::hasPreLoad = false;  // as at process start
    SoundManager::preLoad();
    // The order counts, since the entries are compared index by index. A new effect must be added
    // here at the same position as in SoundManager.
    const std::vector<std::string> effects = {
        "audio/bomb.ogg",         "audio/bubble_fire.ogg", "audio/bubblehit_music.ogg", "audio/candy.mp3",
        "audio/changebubble.mp3", "audio/clickless.mp3",   "audio/combo.mp3",           "audio/eliminate.ogg",
        "audio/failed_music.mp3", "audio/fire.mp3",        "audio/getcoin.mp3",         "audio/lighting.mp3",
        "audio/menu_click.wav",   "audio/outcoin.mp3",     "audio/props.mp3",           "audio/shoot.ogg",
        "audio/star_1.mp3",       "audio/star_2.mp3",      "audio/star_3.mp3",          "audio/win_music.mp3",
    };
    const auto& preloads = audio.recorder().preloads();
    // 20 effects and the music make 21 requests. Has to be an ASSERT because the loop below
    // indexes up to the last effect.
    ASSERT_EQ(preloads.size(), effects.size() + 1);
    for (size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(preloads[i].kind, ov::SoundKind::Effect) << i;
        EXPECT_EQ(preloads[i].file, effects[i]) << i;
    }
    EXPECT_EQ(preloads.back().kind, ov::SoundKind::Music);
    EXPECT_EQ(preloads.back().file, "audio/background_music.mp3");
    EXPECT_TRUE(SoundManager::hasPreLoad);
    // Preloading must not be heard: nothing may have been played so far.
    EXPECT_TRUE(audio.recorder().plays().empty());

    // Back on the title screen a second time: nothing is loaded again.
    SoundManager::preLoad();
    // Still 21 after the second call, so hasPreLoad stopped both the effects and the music.
    EXPECT_EQ(audio.recorder().preloads().size(), effects.size() + 1);
}

}  // namespace
