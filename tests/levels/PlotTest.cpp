// SPDX-License-Identifier: MIT
// The report chart's canvas: what is drawn lands in the PNG file.

#include "Plot.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>

using levels::Canvas;

TEST(Plot, LineAndTextReachThePng) {
    Canvas cv(60, 40);
    cv.line(0, 5, 59, 5, {255, 0, 0}, 1);
    cv.text(2, 20, "10", {0, 0, 255}, 1);
    const std::string path = "/tmp/orbveil-plot-test-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(cv.savePng(path));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    std::remove(path.c_str());
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 40);
    auto at = [&](int x, int y) { return px + (y * w + x) * 3; };
    EXPECT_EQ(at(30, 5)[0], 255);
    EXPECT_EQ(at(30, 5)[1], 0);
    EXPECT_EQ(at(30, 30)[0], 255);  // untouched pixels stay white
    EXPECT_EQ(at(30, 30)[2], 255);
    int blue = 0;
    for (int y = 20; y < 30; ++y)
        for (int x = 2; x < 14; ++x) blue += at(x, y)[0] == 0 && at(x, y)[2] == 255;
    EXPECT_GT(blue, 10) << "both digits of the text are drawn";
    stbi_image_free(px);
}

TEST(Plot, DrawingOutsideTheCanvasIsClipped) {
    Canvas cv(10, 10);
    cv.fillRect(-5, -5, 100, 100, {1, 2, 3});
    cv.line(-50, -50, 50, 50, {4, 5, 6}, 3);
    cv.dot(100, 100, 4, {7, 8, 9});
    EXPECT_EQ(cv.pixel(0, 0).r, 4);  // the line crosses the corner
    EXPECT_EQ(cv.pixel(9, 0).r, 1);  // the fill reached the far edge
    EXPECT_EQ(cv.pixel(9, 9).r, 4);
    EXPECT_EQ(cv.pixel(8, 1).b, 3);  // the dot far outside touched nothing
    EXPECT_EQ(cv.pixel(-1, 3).r, 255);
}

TEST(Plot, UnwritablePathFails) {
    Canvas cv(4, 4);
    EXPECT_FALSE(cv.savePng("/nonexistent-dir/x/chart.png"));
}
