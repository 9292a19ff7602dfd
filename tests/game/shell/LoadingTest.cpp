// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"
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
