// SPDX-License-Identifier: MIT
#include "WebQa.h"

#include "desktop/ScriptCommands.h"
#include "platform/HostCalls.h"
#include "platform/ScriptRunner.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {
// Drives WebQa from both of its sides: request() takes script text and answers at once in JSON,
// while beforeFrame() runs the accepted lines as frames pass. Once running() turns false,
// lastResult() holds the outcome. The fixture's counting command shows on which frame a line ran,
// or that it never did.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_TRUE(d.IsObject()) << json;
    return d;
}

// The standard commands and one counting command, as the browser's runner holds the standard and game ones.
struct QaFixture : ::testing::Test {
    ov::ScriptRunner runner;
    ov::HostCalls host;
    int pokes = 0;
    void SetUp() override {
        ov::installStandardCommands(runner, host, nullptr);
        // A command works in two stages. This outer function checks the arguments when the request
        // is made and returns the action; the action itself runs later, from beforeFrame().
        runner.registerCommand(
            "poke", [this](const ov::ScriptRunner::Args& args, std::string& error) -> ov::ScriptRunner::Action {
                if (!args.empty()) {
                    // Setting the error refuses the line; the request then answers with its line
                    // number in front, as in "qa:1: expected poke".
                    error = "expected poke";
                    return {};
                }
                return [this] {
                    ++pokes;
                    return ov::ScriptRunner::Outcome{};
                };
            });
    }
};
}  // namespace

TEST_F(QaFixture, LinesRunBeforeFramesAndWaitsCountFramesAsOnTheDesktop) {
    WebQa qa(runner);
    // The first poke runs at frame 0, the wait takes up frames 0, 1 and 2, and the second poke
    // runs at frame 3.
    rapidjson::Document a = parse(qa.request("poke\nwait 3\npoke"));
    EXPECT_TRUE(a["ok"].GetBool());
    EXPECT_TRUE(a["running"].GetBool());
    EXPECT_EQ(pokes, 0) << "nothing runs until the next frame";
    qa.beforeFrame(0);
    EXPECT_EQ(pokes, 1);
    qa.beforeFrame(1);
    qa.beforeFrame(2);
    EXPECT_TRUE(qa.running()) << "three frames of wait: frames 0, 1 and 2";
    EXPECT_EQ(pokes, 1);
    qa.beforeFrame(3);
    EXPECT_EQ(pokes, 2);
    EXPECT_FALSE(qa.running());
    EXPECT_TRUE(parse(qa.lastResult())["ok"].GetBool());
    // An empty request runs nothing and reports the state: whether a script is running, the last
    // frame number and the last result.
    rapidjson::Document s = parse(qa.request(""));
    EXPECT_FALSE(s["running"].GetBool());
    EXPECT_EQ(s["frame"].GetInt(), 3);
    EXPECT_TRUE(s["last"]["ok"].GetBool());
}

TEST_F(QaFixture, BadLinesAndBusyRequestsAreRefusedWithTheirReason) {
    WebQa qa(runner);
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"poke now", "qa:1: expected poke"}, {"poke\nfly 3", "qa:2:"}, {"wait x", "qa:1:"}};
    for (const Case& c : cases) {
        rapidjson::Document a = parse(qa.request(c.text));
        EXPECT_FALSE(a["ok"].GetBool()) << c.text;
        EXPECT_NE(std::string(a["error"].GetString()).find(c.error), std::string::npos) << a["error"].GetString();
        EXPECT_FALSE(qa.running());
    }
    EXPECT_EQ(pokes, 0);
    // No frame is run after this, so the wait is still pending when the next request comes.
    ASSERT_TRUE(parse(qa.request("wait 5"))["ok"].GetBool());
    rapidjson::Document busy = parse(qa.request("poke"));
    EXPECT_FALSE(busy["ok"].GetBool());
    EXPECT_NE(std::string(busy["error"].GetString()).find("busy"), std::string::npos);
}

TEST_F(QaFixture, DumpWithoutAFileAnswersWithThePlayState) {
    WebQa qa(runner);
    rapidjson::Document now = parse(qa.request("dump"));
    ASSERT_TRUE(now["ok"].GetBool());
    ASSERT_TRUE(now["dump"].IsObject());
    EXPECT_TRUE(now["dump"].HasMember("scene"));
    EXPECT_FALSE(qa.running()) << "answered at once, no frame needed";

    // Here the dump is part of a longer script: the wait takes frame 0, the dump runs at frame 1,
    // and its state is found in lastResult() rather than in the request's own answer.
    ASSERT_TRUE(parse(qa.request("wait 1\ndump"))["ok"].GetBool());
    qa.beforeFrame(0);
    qa.beforeFrame(1);
    rapidjson::Document later = parse(qa.lastResult());
    ASSERT_TRUE(later["ok"].GetBool());
    EXPECT_TRUE(later["dump"]["scene"].IsString());
    EXPECT_FALSE(parse(qa.request("dump a b"))["ok"].GetBool());
}

TEST_F(QaFixture, AFailingLineEndsTheRequestWithItsError) {
    WebQa qa(runner);
    // The line is well formed, so the request is accepted; the missing folder only shows when
    // frame 0 tries to write the file.
    ASSERT_TRUE(parse(qa.request("dump /nonexistent-dir/state.json"))["ok"].GetBool());
    qa.beforeFrame(0);
    EXPECT_FALSE(qa.running());
    rapidjson::Document r = parse(qa.lastResult());
    EXPECT_FALSE(r["ok"].GetBool());
    EXPECT_NE(std::string(r["error"].GetString()).find("cannot write"), std::string::npos);
}
