// SPDX-License-Identifier: MIT
// The manifest names every asset the game loads, and each name resolves under res/ the way the game loads it.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace assettest;

namespace {

// Collects the names of one kind, or of all kinds when kind is null. A set drops duplicates, so
// the uniqueness test walks manifest() itself instead.
std::set<std::string> names(const char* kind = nullptr) {
    std::set<std::string> s;
    for (const Asset& a : manifest())
        if (!kind || a.kind == kind) s.insert(a.name);
    return s;
}

// The pattern is used as a printf format, so it must hold exactly one %d and nothing else that
// takes an argument. "bg/bg_%d.jpg" with 2 gives "bg/bg_2.jpg". Results longer than 127 characters
// are cut off.
std::string fmt(const std::string& pattern, int i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern.c_str(), i);
    return buf;
}

}  // namespace

TEST(Manifest, ListsEveryMemberOfTheNumberedFamilies) {
    // Both ends of the range are included, so 0 to 3 means four names. The kind is part of the
    // check: a right name listed under another kind fails.
    struct Family {
        const char* pattern;
        int first, last;
        const char* kind;
    };
    const Family families[] = {
        {"bg/bg_%d.jpg", 0, 3, "file"},     {"bg/select_%d.jpg", 0, 3, "file"}, {"select_%d.jpg", 0, 3, "page"},
        {"level_%d.png", 0, 2, "frame"},    {"star_%d.png", 0, 3, "frame"},     {"number_5_%d.png", 0, 9, "frame"},
        {"number_4_%d.png", 0, 9, "frame"}, {"bb_%d.png", 0, 7, "frame"},       {"dot/bl_%d.png", 0, 7, "file"},
    };
    for (const Family& f : families) {
        auto have = names(f.kind);
        for (int i = f.first; i <= f.last; ++i)
            EXPECT_TRUE(have.count(fmt(f.pattern, i))) << fmt(f.pattern, i) << " as " << f.kind;
    }
}

TEST(Manifest, ListsBothPicturesOfEverySpecialKind) {
    const char* kinds[] = {"transparent", "rubber", "stone_1",  "lighting", "leaf",    "super",
                           "bomb",        "fire",   "colorful", "stone_2",  "stone_3", "candy"};
    // Each special needs two entries of different kinds: "candy" must appear as the frame
    // bb_candy.png and as the separate file dot/bl_candy.png.
    auto frames = names("frame"), files = names("file");
    for (const char* k : kinds) {
        EXPECT_TRUE(frames.count(std::string("bb_") + k + ".png")) << k;
        EXPECT_TRUE(files.count(std::string("dot/bl_") + k + ".png")) << k;
    }
}

TEST(Manifest, ListsTheSharedSheetsSoundsFontsAndParticles) {
    // The list below mixes kinds, so the names are gathered without a filter.
    auto all = names();
    for (const char* n : {"ui_font.fnt",
                          "bubble_exp.plist",
                          "winStar.plist",
                          "starsLz.plist",
                          "audio/background_music.mp3",
                          "audio/menu_click.wav",
                          "audio/bomb.ogg",
                          "audio/star_3.mp3",
                          "bg/start_bg.jpg",
                          "loading.png",
                          "toast.png",
                          "gift.png",
                          "giftDlg.png",
                          "starsLz.png",
                          "icon.png",
                          "circle.png",
                          "poison.png",
                          "Win.png",
                          "pause2.png",
                          "tip_yellow_stone.png"})
        EXPECT_TRUE(all.count(n)) << n;
    // Sheets are looked up by their plist path in sheets(), not among the asset names.
    for (const char* s :
         {"Plist.plist", "Plist2.plist", "Cannon.plist", "fonts/number/5.plist", "fonts/number/4.plist"})
        EXPECT_TRUE(sheets().count(s)) << s;
}

TEST(Manifest, FrameNamesAreUniqueAcrossSheets) {
    // all sheets share one frame cache: a name in two sheets would silently replace the first
    std::set<std::string> seen;
    for (const Asset& a : manifest())
        if (a.kind == "frame") {
            // insert reports false in second when the name is already in the set, so the second
            // listing is the one that fails.
            EXPECT_TRUE(seen.insert(a.name).second) << a.name << " is listed twice";
        }
}

TEST(Manifest, EveryFrameIsInItsSheetWithItsSize) {
    std::map<std::string, Sheet> parsed;
    // Each sheet is parsed once up front, as many frames share one. Parse errors are kept in the
    // Sheet and reported when a frame first needs it.
    for (auto& [plist, tex] : sheets()) parsed[plist] = readSheet(resDir() / plist);
    for (const Asset& a : manifest()) {
        if (a.kind != "frame") continue;
        // This must come before parsed[a.sheet], which would add an empty sheet for an unknown
        // name and hide the real cause.
        ASSERT_TRUE(parsed.count(a.sheet)) << a.name << " names unknown sheet " << a.sheet;
        const Sheet& s = parsed[a.sheet];
        ASSERT_TRUE(s.error.empty()) << a.sheet << ": " << s.error;
        auto it = s.frames.find(a.name);
        ASSERT_NE(it, s.frames.end()) << a.name << " missing from " << a.sheet;
        // A width of zero or less skips the size comparison; the frame must still be present in
        // its sheet.
        if (a.w > 0) {
            EXPECT_EQ(it->second.w, a.w) << a.name;
            EXPECT_EQ(it->second.h, a.h) << a.name;
        }
    }
}

TEST(Manifest, EveryImageFileExistsWithItsSize) {
    for (const Asset& a : manifest()) {
        if (a.kind != "file" && a.kind != "page") continue;
        // A page's picture is found through its file field, while other images are found by their
        // name.
        fs::path p = resDir() / (a.kind == "page" ? a.file : a.name);
        auto size = pictureSize(p);
        ASSERT_TRUE(size.has_value()) << p << " is missing or does not decode";
        EXPECT_EQ(size->first, a.w) << p;
        EXPECT_EQ(size->second, a.h) << p;
    }
}

TEST(Manifest, MapPagesAre720By1332) {
    int pages = 0;
    for (const Asset& a : manifest())
        if (a.kind == "page") {
            auto size = pictureSize(resDir() / a.file);
            ASSERT_TRUE(size.has_value()) << a.file;
            EXPECT_EQ(*size, std::make_pair(720, 1332)) << a.file;
            ++pages;
        }
    // Without this count the test would pass on a manifest that lists no pages.
    EXPECT_EQ(pages, 4);
}

TEST(Manifest, EveryOtherAssetExists) {
    for (const Asset& a : manifest())
        if (a.kind == "font" || a.kind == "particle" || a.kind == "sound" || a.kind == "copy") {
            EXPECT_TRUE(fs::is_regular_file(resDir() / a.name)) << a.name;
        }
}

TEST(Manifest, MapPathRunsUnderEveryLevelButtonAndJoinsTheNextPage) {
    // Pointers into the container manifest() returns, so it must stay alive and unchanged during
    // the test. Manifest order is taken as map order: the page after this one is the one above it.
    std::vector<const Asset*> pages;
    for (const Asset& a : manifest())
        if (a.kind == "page") pages.push_back(&a);
    ASSERT_EQ(pages.size(), 4u);
    for (size_t i = 0; i < pages.size(); ++i) {
        const Asset& pg = *pages[i];
        SCOPED_TRACE(pg.file);
        ASSERT_EQ(pg.layout.size(), 15u);
        ASSERT_EQ(pg.pathColour.size(), 7u);
        int want[3];
        // The colour is a sign followed by three pairs of hex digits, read from positions 1, 3 and
        // 5: "#ff8000" gives 255, 128 and 0.
        for (int c = 0; c < 3; ++c) want[c] = std::stoi(pg.pathColour.substr(1 + 2 * size_t(c), 2), nullptr, 16);
        int w = 0, h = 0;
        auto px = pictureRgba(resDir() / pg.file, w, h);
        ASSERT_FALSE(px.empty());
        // the mean colour of a 7 x 7 patch, so JPEG noise does not decide
        auto onPath = [&](int x, int yUp) {
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    // Layout heights count up from the bottom while pixel rows count down from the
                    // top. With h = 1332, a height of 4 is row 1327. Clamping repeats the border
                    // pixels when a patch reaches past the edge, so n stays 49.
                    int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(h - 1 - yUp + dy, 0, h - 1);
                    for (int c = 0; c < 3; ++c) sum[c] += px[(size_t(yy) * size_t(w) + size_t(xx)) * 4 + size_t(c)];
                    ++n;
                }
            // Each channel may be off by at most 24: for a wanted 200, means from 176 to 224 pass.
            // One channel outside its range is enough to reject the point.
            for (int c = 0; c < 3; ++c)
                if (std::abs(sum[c] / n - want[c]) > 24) return false;
            return true;
        };
        for (size_t k = 0; k < pg.layout.size(); ++k)
            EXPECT_TRUE(onPath(pg.layout[k].first, pg.layout[k].second))
                << "button " << k << " at (" << pg.layout[k].first << ", " << pg.layout[k].second
                << ") is off the path";
        // the path enters at the bottom below the first button and leaves at the top where the next page's path enters
        EXPECT_TRUE(onPath(pg.layout[0].first, 4)) << "path does not reach the bottom edge";
        // Height h - 5 is the fifth row from the top. The path must leave at the x of the next
        // page's first button, where that page's path enters. The last page wraps round to the
        // first, so the map can repeat.
        EXPECT_TRUE(onPath(pages[(i + 1) % pages.size()]->layout[0].first, h - 5))
            << "path does not meet the next page";
    }
}
