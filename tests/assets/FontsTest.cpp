// SPDX-License-Identifier: MIT
// The text-format bitmap font covers printable ASCII and points only inside its page.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace assettest;

namespace {

// "key=value key2="quoted value"" into a map
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> f;
    // The tag before the first space is dropped. A line with no space leaves i at npos, so the
    // loop never runs and the map comes back empty.
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        // For "char id=65 x=2" the scan starts at i = 5, finds eq = 7, stores id as 65 and resumes
        // at the space, i = 10. Trailing spaces find no further '=' and end the loop.
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i), value;
        size_t j = eq + 1;
        if (j < line.size() && line[j] == '"') {
            // A quoted value may hold spaces, so it ends at the next quote instead. With no
            // closing quote the length comes out huge, and substr cuts it to the rest of the line.
            size_t end = line.find('"', j + 1);
            value = line.substr(j + 1, end - j - 1);
            j = end == std::string::npos ? line.size() : end + 1;
        } else {
            size_t end = line.find(' ', j);
            value = line.substr(j, end == std::string::npos ? std::string::npos : end - j);
            j = end == std::string::npos ? line.size() : end;
        }
        f[key] = value;
        i = j;
    }
    return f;
}

}  // namespace

TEST(BitmapFont, CoversPrintableAsciiInsideItsPage) {
    std::istringstream in(readAll(resDir() / "ui_font.fnt"));
    ASSERT_TRUE(in.good());
    std::string line;
    std::map<std::string, int> seen;
    std::map<int, std::map<std::string, std::string>> chars;
    std::map<std::string, std::string> common, page;
    // No map size equals -1, so a font without a "chars" line fails the count check below.
    int declared = -1;
    while (std::getline(in, line)) {
        std::string tag = line.substr(0, line.find(' '));
        seen[tag]++;
        if (tag == "common")
            common = fields(line);
        else if (tag == "page")
            page = fields(line);
        else if (tag == "chars")
            declared = std::stoi(fields(line)["count"]);
        else if (tag == "char") {
            auto f = fields(line);
            // A repeated id overwrites the earlier entry, which leaves chars smaller than the
            // declared count and so shows up as a mismatch.
            chars[std::stoi(f["id"])] = f;
        }
    }
    EXPECT_EQ(seen["info"], 1);
    // This and the page check stop the test early, because the lookups below read an absent field
    // as an empty string and std::stoi throws on that.
    ASSERT_EQ(seen["common"], 1);
    ASSERT_EQ(seen["page"], 1);
    EXPECT_EQ(common["pages"], "1");
    EXPECT_EQ(declared, int(chars.size()));
    int W = std::stoi(common["scaleW"]), H = std::stoi(common["scaleH"]);
    EXPECT_LE(std::stoi(common["base"]), std::stoi(common["lineHeight"]));
    auto size = pictureSize(resDir() / page["file"]);
    ASSERT_TRUE(size.has_value()) << page["file"];
    EXPECT_EQ(*size, std::make_pair(W, H));
    for (int c = 32; c <= 126; ++c) {
        // The presence check comes first because operator[] would quietly add an empty entry for a
        // missing character.
        ASSERT_TRUE(chars.count(c)) << "character " << c << " missing";
        auto& f = chars[c];
        int x = std::stoi(f["x"]), y = std::stoi(f["y"]), w = std::stoi(f["width"]), h = std::stoi(f["height"]);
        EXPECT_GE(x, 0) << c;
        EXPECT_GE(y, 0) << c;
        // The right and bottom edges are exclusive: a glyph at x = 250 with width 6 still fits a
        // page 256 wide.
        EXPECT_LE(x + w, W) << c;
        EXPECT_LE(y + h, H) << c;
        EXPECT_GT(std::stoi(f["xadvance"]), 0) << c;
        EXPECT_EQ(f["page"], "0") << c;
        // The space may have an empty rectangle, since only its xadvance matters.
        if (c != ' ') {
            EXPECT_GT(w * h, 0) << "character " << c << " has no picture";
        }
    }
}

TEST(BitmapFont, BundledFontsShipWithTheirLicence) {
    for (const char* f :
         {"assets/fonts/DejaVuSans.ttf", "assets/fonts/DejaVuSans-Bold.ttf", "assets/fonts/LICENSE-DejaVu.txt",
          "res/fonts/DejaVuSans.ttf", "res/fonts/LICENSE-DejaVu.txt"})
        EXPECT_TRUE(fs::is_regular_file(repoRoot() / f)) << f;
    EXPECT_EQ(readAll(repoRoot() / "res/fonts/DejaVuSans.ttf"), readAll(repoRoot() / "assets/fonts/DejaVuSans.ttf"));
}
