// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"
#include "shell/DesktopHost.h"
#include "shell/Loading.h"

using orbveil_test::ShellTest;

namespace {

int loadingFaces(ov::Node* node) {
    int n = 0;
    for (ov::Node* c : node->getChildren()) n += c->getLocalZOrder() == 999 ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(ShellTest, LoadingSceneHoldsOneLayerAndTwoLoadingFaces) {
    ov::Scene* scene = nullptr;
    CallBack::getInstance()->toLoading([&](ov::Scene* s) { scene = s; });
    ASSERT_NE(scene, nullptr);
    auto* layer = dynamic_cast<Loading*>(scene->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(loadingFaces(layer), 1);
    EXPECT_EQ(loadingFaces(scene), 1);
    for (ov::Node* face : {layer->getChildren().back(), scene->getChildren().back()})
        EXPECT_EQ(face->getPosition(), ov::Vec2(360, 1280 * 0.22f));
    EXPECT_EQ(layer->getChildren()[0]->getPosition(), ov::Vec2(360, 640));  // the start picture
    EXPECT_EQ(layer->getNumberOfRunningActions() + scene->getNumberOfRunningActions(), 2u);
}

TEST_F(ShellTest, LoadingTimeZeroEndsOnTheFirstFrame) {
    Tool::loadingMsTime = 0;
    startLoading();
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 1);
    EXPECT_NE(runningFade(), nullptr);
}

TEST_F(ShellTest, LoadingScreenStaysForTheLoadingTime) {
    Tool::loadingMsTime = 2000;
    startLoading();
    h.stepSeconds(1.9f);
    EXPECT_NE(runningLayer<Loading>(), nullptr);
    EXPECT_EQ(Tool::loadingOver, 0);
    h.stepSeconds(0.2f);
    EXPECT_EQ(Tool::loadingOver, 1);
}

// On desktop and in the browser the loading screen lasts as long as the loading: the desktop host asks for no
// wait, so the loading screen is drawn once and the title's fade begins on the next frame. A host that reports a
// loading time (Android) still gets the whole of it.
TEST_F(ShellTest, DesktopHostShowsTheLoadingScreenForOneFrameAndAReportedTimeInFull) {
    struct Case {
        const char* qa;  // the desktop host's QA file, empty for none
        int framesOfLoading;
    };
    const Case cases[] = {{"", 1}, {R"({"loadingTime": 500})", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qa);
        ov::Director::instance().reset();
        Tool::loadingOver = 0;
        DesktopHost desktop;
        if (*c.qa) {
            ASSERT_TRUE(desktop.loadQaText(c.qa, "qa"));
        }
        HostBridge::install(&desktop);
        Tool::init(true, "", 0, "", 1, false, "");
        startLoading();
        int frames = 0;
        while (Tool::loadingOver == 0 && frames < 600) {
            h.stepFrames(1);
            ++frames;
        }
        HostBridge::install(&host);
        EXPECT_EQ(frames, c.framesOfLoading);
        EXPECT_NE(runningFade(), nullptr);  // on its way to the title
    }
}
