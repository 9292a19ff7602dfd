// SPDX-License-Identifier: MIT
#include "GameTestSupport.h"
#include "persistence/GameClock.h"
#include "shell/DesktopHost.h"

#include "harness/Harness.h"

#include <gtest/gtest.h>

namespace {

// Puts a DesktopHost through named calls like those the game makes and checks its answers, first
// with plain defaults and then with QA settings given as JSON text or a file. Questions go through
// ask, which passes a name, a signature and no arguments, and hands back whether the method was
// found and its integer value. Each host is local to a test or a loop pass, so settings do not
// carry over. The director and the game clock are shared, so the clock test puts the clock back at
// its end.
HostAnswer ask(DesktopHost& host, const std::string& method, const std::string& signature = "()I") {
    return host.callStatic(method, signature, {});
}

}  // namespace

TEST(DesktopHost, AnswersLikeAPlainDesktopPlayer) {
    ov::Harness h;
    DesktopHost host;
    struct Case {
        const char* method;
        const char* signature;
        int value;
    };
    // Methods with a V signature return nothing to the game, yet their answer must still carry the
    // value 0.
    const Case cases[] = {
        {"getLoadingTime", "()I", 0},       {"getGiftCount", "()I", -1}, {"cppCallHasRewardsVideo", "()I", 0},
        {"isShowCommunity", "()I", 0},      {"hasNativeAd", "()I", 0},   {"showAdvertise", "()V", 0},
        {"showBanner", "()V", 0},           {"rateGame", "()V", 0},      {"showGift", "()V", 0},
        {"showLoadingAdvertise", "()V", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HostAnswer a = ask(host, c.method, c.signature);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.value, c.value);
    }
    EXPECT_FALSE(host.showsBanner());  // so the screens keep no band for one
    EXPECT_FALSE(ov::Director::instance().isEnded());
}

TEST(DesktopHost, UnknownMethodOrWrongSignatureIsMissing) {
    DesktopHost host;
    EXPECT_FALSE(ask(host, "noSuchMethod", "()V").found);
    // The name exists with ()I, so a match needs both the name and the signature.
    EXPECT_FALSE(ask(host, "getGiftCount", "()V").found);
    EXPECT_FALSE(ask(host, "showNativeAd", "(IIII)V").found);
}

TEST(DesktopHost, ExitAppEndsTheProgram) {
    ov::Harness h;
    DesktopHost host;
    EXPECT_TRUE(ask(host, "exitApp", "()V").found);
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

TEST(DesktopHost, QaTextSetsEveryAnswer) {
    DesktopHost host;
    ASSERT_TRUE(host.loadQaText(
        R"({"loadingTime": 1500, "giftCount": 3, "rewardsVideo": true, "missing": ["showBanner", "exitApp"]})", "qa"));
    EXPECT_EQ(ask(host, "getLoadingTime").value, 1500);
    EXPECT_EQ(ask(host, "getGiftCount").value, 3);
    EXPECT_EQ(ask(host, "cppCallHasRewardsVideo").value, 1);
    EXPECT_FALSE(ask(host, "showBanner", "()V").found);
    EXPECT_FALSE(ask(host, "exitApp", "()V").found);
    // Only the listed methods go missing; hideBanner is not in the list and is still found.
    EXPECT_TRUE(ask(host, "hideBanner", "()V").found);
    EXPECT_FALSE(host.showsBanner());
    ASSERT_TRUE(host.loadQaText(R"({"banner": true})", "qa"));
    EXPECT_TRUE(host.showsBanner());
}

TEST(DesktopHost, BadQaInputLogsOneLineAndChangesNothing) {
    // Each text breaks a different rule: empty, cut short, not an object, a negative or wrongly
    // typed value, a misspelt method name, or an unknown key.
    const char* bad[] = {
        "",
        "{\"loadingTime\": 10",
        "[1, 2]",
        R"({"loadingTime": -1})",
        R"({"loadingTime": "fast"})",
        R"({"giftCount": 1.5})",
        R"({"rewardsVideo": 1})",
        R"({"missing": "showBanner"})",
        R"({"missing": ["showBaner"]})",
        R"({"giftCount": 9, "louder": true})",
        R"({"clockOffset": 1.5})",
        R"({"clockOffset": "10h"})",
        R"({"banner": 1})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        orbveil_test::LogCapture log;
        DesktopHost host;
        EXPECT_FALSE(host.loadQaText(text, "qa.json"));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(ask(host, "getLoadingTime").value, 0);
        // For the text with giftCount 9 and the unknown key louder, -1 here shows that the valid
        // part is not applied either.
        EXPECT_EQ(ask(host, "getGiftCount").value, -1);
        EXPECT_TRUE(host.settings().missing.empty());
        EXPECT_FALSE(host.showsBanner());
    }
}

TEST(DesktopHost, UnreadableQaFileLogsOneLine) {
    orbveil_test::LogCapture log;
    DesktopHost host;
    EXPECT_FALSE(host.loadQaFile("/nonexistent/orbveil-qa.json"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(DesktopHost, QaFileIsRead) {
    orbveil_test::TempWritableDir dir;
    dir.write("qa.json", R"({"giftCount": 0})");
    DesktopHost host;
    ASSERT_TRUE(host.loadQaFile(dir.file("qa.json")));
    // The default is -1, so an answer of 0 can only come from the file.
    EXPECT_EQ(ask(host, "getGiftCount").value, 0);
}

TEST(DesktopHost, QaClockOffsetShiftsTheGameClockPast2038) {
    struct Case {
        const char* text;
        int64_t offset;
    };
    // 36000 skips the daily gift's wait; 5000000000 carries the clock far past the 32-bit end of time.
    // Offsets beyond about 1000 years either way are brought to that bound, so the clock never wraps.
    const Case cases[] = {{R"({"clockOffset": 9223372036854775807})", GameClock::MAX_OFFSET},
                          {R"({"clockOffset": -9223372036854775808})", -GameClock::MAX_OFFSET},
                          {R"({"clockOffset": 36000})", 36000},
                          {R"({"clockOffset": -60})", -60},
                          {R"({"clockOffset": 5000000000})", 5000000000LL}};
    // Frozen, the clock cannot tick between loading the text and comparing the sum.
    GameClock::freezeAt(1000000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DesktopHost host;
        ASSERT_TRUE(host.loadQaText(c.text, "qa.json"));
        EXPECT_EQ(host.settings().clockOffset, c.offset);
        // For the last case this is 6000000000, while a signed 32-bit time ends at 2147483647.
        EXPECT_EQ(GameClock::now(), 1000000000 + c.offset);
    }
    DesktopHost host;
    // The offset 7 is valid by itself, but the unknown key refuses the whole text. The value
    // expected below is that of the last row in cases, so a row added after it changes the
    // expectation.
    EXPECT_FALSE(host.loadQaText(R"({"clockOffset": 7, "louder": 1})", "qa.json"));
    EXPECT_EQ(GameClock::offset(), 5000000000LL);  // a rejected file leaves the clock as it was
    // Both settings outlive this test, so they are cleared for whatever runs next.
    GameClock::freezeAt(std::nullopt);
    GameClock::setOffset(0);
}
