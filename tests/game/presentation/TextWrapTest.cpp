// SPDX-License-Identifier: MIT
// Fitting a label's words into a width (TextWrap) in the game's own font.
#include "presentation/TextWrap.h"

#include "GameTestSupport.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TextWrapFont : public ::testing::Test {
protected:
    TextWrapFont() { ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/"); }
    ~TextWrapFont() override { ov::FileUtils::instance().reset(); }
    /// The drawn width of `text` as one line at `scale`.
    static float widthOf(const std::string& text, float scale) {
        ov::RefPtr<ov::BitmapLabel> probe(ov::BitmapLabel::create(text, "ui_font.fnt"));
        return probe->getContentSize().width * scale;
    }
    ov::Harness harness;
};

// Every line fits, no line could take the next word, the words keep their order, and spaces or breaks written
// into the text do not decide where lines end.
TEST_F(TextWrapFont, LinesFitAndTakeAsManyWordsAsFit) {
    struct Case {
        const char* text;
        float scale;
        float width;
        std::vector<std::string> lines;
    };
    const float candies = widthOf("Collect all the candies", 0.8f);
    const Case cases[] = {
        {"Collect all the candies to complete the level.",
         0.8f,
         candies,
         {"Collect all the candies", "to complete the level."}},
        {"Collect all the candies \n      to complete the level.",
         0.8f,
         candies,
         {"Collect all the candies", "to complete the level."}},
        {"Collect all the candies", 0.8f, candies, {"Collect all the candies"}},
        {"Collect all the candies", 0.8f, candies - 1, {"Collect all the", "candies"}},
        // A word wider than the line stands alone rather than being lost or cut.
        {"a Unbreakable b", 1.0f, widthOf("Unbreakable", 1.0f) / 2, {"a", "Unbreakable", "b"}},
        {"   \n  ", 1.0f, 100, {}},
        {"", 1.0f, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ov::RefPtr<ov::BitmapLabel> label(ov::BitmapLabel::create("", "ui_font.fnt", ov::TextAlign::Center));
        label->setScale(c.scale);
        TextWrap::setWrapped(label.get(), c.text, c.width);
        EXPECT_EQ(linesOf(label->getString()), c.lines);
    }
}

}  // namespace
