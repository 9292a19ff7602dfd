// SPDX-License-Identifier: MIT
// Engine pictures: sizes, pixel reads and writes at and past the edges.
#include "render/Image.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(Image, BlankHasTheSizeAskedOrNothing) {
    struct Case {
        int w, h;
        bool empty;
    };
    for (Case c : {Case{3, 2, false}, Case{1, 1, false}, Case{0, 5, true}, Case{5, 0, true}, Case{-2, 4, true}}) {
        Image i = Image::blank(c.w, c.h);
        EXPECT_EQ(i.empty(), c.empty) << c.w << " x " << c.h;
        if (!c.empty) {
            EXPECT_EQ(i.pixels.size(), std::size_t(c.w * c.h * 4));
        }
    }
}

TEST(Image, PixelsOutsideReadTransparentAndIgnoreWrites) {
    Image i = Image::blank(3, 2);
    i.setPixel(2, 1, Color4B(1, 2, 3, 4));
    EXPECT_EQ(i.pixelAt(2, 1), Color4B(1, 2, 3, 4));
    EXPECT_EQ(i.pixels[(1 * 3 + 2) * 4], 1);  // rows packed, R first
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        i.setPixel(x, y, Color4B(9, 9, 9, 9));
        EXPECT_EQ(i.pixelAt(x, y), Color4B(0, 0, 0, 0)) << x << "," << y;
    }
    EXPECT_EQ(i.pixelAt(0, 0), Color4B(0, 0, 0, 0));  // no stray write wrapped round
    EXPECT_EQ(Image().pixelAt(0, 0), Color4B(0, 0, 0, 0));
}

}  // namespace
}  // namespace ov
