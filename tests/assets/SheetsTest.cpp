// SPDX-License-Identifier: MIT
// Every sprite sheet parses, matches its texture, and keeps its frames inside it and apart from each other.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace assettest;

TEST(Sheets, TextureExistsWithTheSizeTheSheetStates) {
    for (auto& [plist, texture] : sheets()) {
        Sheet s = readSheet(resDir() / plist);
        ASSERT_TRUE(s.error.empty()) << plist << ": " << s.error;
        EXPECT_EQ(s.texture, texture) << plist;
        auto size = pictureSize((resDir() / plist).parent_path() / s.texture);
        ASSERT_TRUE(size.has_value()) << plist << " names a texture that is not there: " << s.texture;
        EXPECT_EQ(size->first, s.texW) << plist;
        EXPECT_EQ(size->second, s.texH) << plist;
    }
}

TEST(Sheets, FramesLieInsideTheTextureUnrotatedAndApart) {
    for (auto& [plist, texture] : sheets()) {
        Sheet s = readSheet(resDir() / plist);
        ASSERT_TRUE(s.error.empty()) << plist << ": " << s.error;
        ASSERT_FALSE(s.frames.empty()) << plist;
        std::vector<std::pair<std::string, Sheet::Rect>> v(s.frames.begin(), s.frames.end());
        for (auto& [name, r] : v) {
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_GT(r.w, 0) << name;
            EXPECT_GT(r.h, 0) << name;
            EXPECT_LE(r.x + r.w, s.texW) << name;
            EXPECT_LE(r.y + r.h, s.texH) << name;
            EXPECT_EQ(s.rotated[name], "false") << name;
        }
        // 2 px of padding between any two frames, so filtering never bleeds a neighbour in
        for (size_t i = 0; i < v.size(); ++i)
            for (size_t j = i + 1; j < v.size(); ++j) {
                const auto& a = v[i].second;
                const auto& b = v[j].second;
                bool apart =
                    a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
                EXPECT_TRUE(apart) << plist << ": " << v[i].first << " and " << v[j].first << " touch or overlap";
            }
    }
}

TEST(Sheets, TextureEndsWithItsLastFrame) {
    // Every sheet is held decoded in play: no empty band past the last frame and its padding.
    for (auto& [plist, texture] : sheets()) {
        Sheet s = readSheet(resDir() / plist);
        ASSERT_TRUE(s.error.empty()) << plist << ": " << s.error;
        int right = 0, bottom = 0;
        for (auto& [name, r] : s.frames) right = std::max(right, r.x + r.w), bottom = std::max(bottom, r.y + r.h);
        EXPECT_LE(s.texW, right + 2) << plist;
        EXPECT_LE(s.texH, bottom + 2) << plist;
    }
}

TEST(Sheets, EveryFrameHasVisiblePixels) {
    for (auto& [plist, texture] : sheets()) {
        Sheet s = readSheet(resDir() / plist);
        ASSERT_TRUE(s.error.empty()) << plist;
        int w = 0, h = 0;
        auto px = pictureRgba((resDir() / plist).parent_path() / s.texture, w, h);
        ASSERT_FALSE(px.empty()) << s.texture;
        for (auto& [name, r] : s.frames) {
            int opaque = 0;
            for (int y = r.y; y < r.y + r.h && y < h; ++y)
                for (int x = r.x; x < r.x + r.w && x < w; ++x)
                    opaque += px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 128;
            // a blank frame means its art failed to render
            EXPECT_GT(opaque, r.w * r.h / 100) << plist << ": " << name << " is (nearly) empty";
        }
    }
}

TEST(Sheets, DigitSeriesHaveTenFramesOfOneSize) {
    for (const char* series : {"number_5", "number_4"}) {
        std::string plist = std::string("fonts/number/") + series[7] + ".plist";
        Sheet s = readSheet(resDir() / plist);
        ASSERT_TRUE(s.error.empty()) << plist;
        auto first = s.frames.find(std::string(series) + "_0.png");
        ASSERT_NE(first, s.frames.end()) << plist;
        for (int d = 0; d < 10; ++d) {
            auto it = s.frames.find(std::string(series) + "_" + std::to_string(d) + ".png");
            ASSERT_NE(it, s.frames.end()) << series << " digit " << d;
            // the digit node measures its height on digit 0 and lays out equal cells
            EXPECT_EQ(it->second.h, first->second.h) << series << " digit " << d;
            EXPECT_EQ(it->second.w, first->second.w) << series << " digit " << d;
        }
    }
}

TEST(Sheets, SevenColourBubblesAreClearlyApart) {
    Sheet s = readSheet(resDir() / "Plist.plist");
    ASSERT_TRUE(s.error.empty());
    int w = 0, h = 0;
    auto px = pictureRgba(resDir() / s.texture, w, h);
    ASSERT_FALSE(px.empty());
    // mean colour of the lower-right part of the ball, away from the highlight and the symbol
    std::vector<std::array<double, 3>> mean;
    for (int k = 1; k <= 7; ++k) {
        auto it = s.frames.find("bb_" + std::to_string(k) + ".png");
        ASSERT_NE(it, s.frames.end());
        std::array<double, 3> sum{0, 0, 0};
        int n = 0;
        for (int y = 0; y < it->second.h; ++y)
            for (int x = 0; x < it->second.w; ++x) {
                double dx = x - 30.5, dy = y - 30.5, r = std::hypot(dx, dy);
                if (r < 17 || r > 25 || dx < 0 || dy < 0) continue;
                const unsigned char* p = &px[(size_t(it->second.y + y) * size_t(w) + size_t(it->second.x + x)) * 4];
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
                ++n;
            }
        ASSERT_GT(n, 0);
        for (double& v : sum) v /= n;
        mean.push_back(sum);
    }
    for (size_t a = 0; a < mean.size(); ++a)
        for (size_t b = a + 1; b < mean.size(); ++b) {
            double d = std::hypot(mean[a][0] - mean[b][0], mean[a][1] - mean[b][1], mean[a][2] - mean[b][2]);
            EXPECT_GT(d, 60.0) << "bb_" << a + 1 << " and bb_" << b + 1 << " look alike";
        }
}

namespace {
// The RGBA of one frame of a sheet texture, row by row from its top.
struct FramePixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    unsigned char alpha(int x, int y) const { return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
};

FramePixels framePixels(const std::string& plist, const std::string& frame) {
    FramePixels out;
    Sheet s = readSheet(resDir() / plist);
    auto it = s.frames.find(frame);
    if (!s.error.empty() || it == s.frames.end()) return out;
    int w = 0, h = 0;
    auto px = pictureRgba(resDir() / s.texture, w, h);
    if (px.empty()) return out;
    out.w = it->second.w;
    out.h = it->second.h;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            for (int c = 0; c < 4; ++c)
                out.rgba.push_back(
                    px[(size_t(it->second.y + y) * size_t(w) + size_t(it->second.x + x)) * 4 + size_t(c)]);
    return out;
}
}  // namespace

// The candy sits on its bubble: the middle, where every colour's symbol is drawn (within 13 px of the centre),
// stays see-through, so the bubble's colour is never told by hue alone.
TEST(Sheets, CandyLeavesTheColourSymbolReadable) {
    const FramePixels candy = framePixels("Plist.plist", "bb_candy.png");
    ASSERT_EQ(candy.w, 61);
    for (int y = 0; y < candy.h; ++y)
        for (int x = 0; x < candy.w; ++x)
            if (std::hypot(x + 0.5 - 30.5, y + 0.5 - 30.5) < 13) {
                EXPECT_LT(candy.alpha(x, y), 64) << x << "," << y;
            }
}

// The map's bottom cloud bank (hide_0.png, drawn from the bottom of the first page) stays under level 1's stars:
// its button sits at (206, 144), 72 x 80, and its stars (90 x 34) hang from the button's bottom edge, down to
// about 76 units while the current level's button pulses to 1.2 times its size.
TEST(Sheets, BottomCloudsLeaveLevelOnesButtonAndStarsClear) {
    const FramePixels clouds = framePixels("Plist2.plist", "hide_0.png");
    ASSERT_EQ(clouds.w, 720);
    ASSERT_EQ(clouds.h, 200);
    int covering = 0;
    for (int y = 0; y < clouds.h; ++y) {
        const double height = clouds.h - (y + 0.5);  // units above the page's bottom
        if (height < 75) continue;
        for (int x = 206 - 55; x <= 206 + 55; ++x) covering += clouds.alpha(x, y) > 128;
    }
    EXPECT_EQ(covering, 0);
}

// The aim dot is white inside a dark rim: it reads on the pale sky as well as on the dark backgrounds.
TEST(Sheets, AimDotHasADarkRimAroundABrightCentre) {
    int w = 0, h = 0;
    const auto px = pictureRgba(resDir() / "dot" / "bl_0.png", w, h);
    ASSERT_EQ(w, 36);
    ASSERT_EQ(h, 36);
    auto luma = [&](int x, int y) {
        const unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    auto alpha = [&](int x, int y) { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
    // The rim: a ring 12.9 px out from the centre (18, 18), in four directions; the centre is near white.
    for (auto [x, y] : {std::pair{18, 5}, std::pair{18, 31}, std::pair{5, 18}, std::pair{31, 18}}) {
        EXPECT_GT(alpha(x, y), 200) << x << "," << y;
        EXPECT_LT(luma(x, y), 90) << x << "," << y;
    }
    EXPECT_GT(luma(18, 18), 200);
    EXPECT_GT(alpha(18, 18), 250);
}

namespace {
// A bubble frame as the play screen shows it in a 360 x 600 window: drawn at half size, each pixel the mean of
// two by two of the sheet's, laid over a mid grey where it is see-through. Red, green, blue from 0 to 255.
struct PlaySizeBubble {
    int w = 0, h = 0;
    std::vector<std::array<double, 3>> rgb;
};

PlaySizeBubble playSize(const FramePixels& f) {
    PlaySizeBubble out;
    out.w = f.w / 2;
    out.h = f.h / 2;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            std::array<double, 3> sum{0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const unsigned char* p = &f.rgba[(size_t(2 * y + dy) * size_t(f.w) + size_t(2 * x + dx)) * 4];
                    const double a = p[3] / 255.0;
                    for (size_t c = 0; c < 3; ++c) sum[c] += (p[c] * a + 128 * (1 - a)) / 4;
                }
            out.rgb.push_back(sum);
        }
    return out;
}

// The lightness of a colour (Rec. 601 weights): what is left of a bubble to a player who tells no hues apart.
double lightness(const std::array<double, 3>& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

struct BubbleDifference {
    double colour = 0;     // mean distance of the colours, pixel by pixel, over the ball
    double lightness = 0;  // mean difference of the lightness, pixel by pixel, over the ball
};

// Two bubbles of one size compared pixel by pixel within the ball (the frame's inscribed circle).
BubbleDifference difference(const PlaySizeBubble& a, const PlaySizeBubble& b) {
    BubbleDifference d;
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (std::hypot(x + 0.5 - a.w / 2.0, y + 0.5 - a.h / 2.0) > a.w / 2.0 - 1) continue;
            const auto& p = a.rgb[size_t(y) * size_t(a.w) + size_t(x)];
            const auto& q = b.rgb[size_t(y) * size_t(b.w) + size_t(x)];
            d.colour += std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
            d.lightness += std::abs(lightness(p) - lightness(q));
            ++n;
        }
    if (n > 0) {
        d.colour /= n;
        d.lightness /= n;
    }
    return d;
}
}  // namespace

// The super bubble and the colourful bubble are told from every colour's bubble at play size: by their colours,
// further apart than the closest two colours are (orange and yellow, 73), and, for a player who sees no hues, by
// the light and dark of their marks alone (a super bubble drawn as a gold ball with a white star, like the yellow
// one, is 73 from it in colour and 23 in lightness).
TEST(Sheets, SuperAndColourfulBubblesStandApartFromEveryColourAtPlaySize) {
    std::vector<PlaySizeBubble> colours;
    for (int k = 1; k <= 7; ++k) {
        const FramePixels f = framePixels("Plist.plist", "bb_" + std::to_string(k) + ".png");
        ASSERT_EQ(f.w, 61) << k;
        colours.push_back(playSize(f));
    }
    for (const char* special : {"bb_super.png", "bb_colorful.png"}) {
        const FramePixels f = framePixels("Plist.plist", special);
        ASSERT_EQ(f.w, 61) << special;
        const PlaySizeBubble s = playSize(f);
        for (size_t k = 0; k < colours.size(); ++k) {
            const BubbleDifference d = difference(s, colours[k]);
            EXPECT_GT(d.colour, 120.0) << special << " and bb_" << k + 1 << " have alike colours";
            EXPECT_GT(d.lightness, 35.0) << special << " and bb_" << k + 1 << " have alike marks";
        }
    }
}
