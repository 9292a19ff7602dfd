// SPDX-License-Identifier: MIT
#include "presentation/TextWrap.h"

#include <cmath>
#include <sstream>
#include <vector>

// Breaks text greedily, using the label itself as the ruler: each candidate line is set on it and
// measured at its horizontal scale. The label's string is therefore scratch until the last call
// sets the joined lines.
void TextWrap::setWrapped(ov::BitmapLabel* label, const std::string& text, float width) {
    if (!label) return;
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    const float scale = std::fabs(label->getScaleX());
    auto fits = [label, scale, width](const std::string& line) {
        label->setString(line);
        return label->getContentSize().width * scale <= width;
    };
    std::string done, line;
    for (const std::string& word : words) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // An empty line takes its word unmeasured, so an overlong first word leaves no blank line
        // above it.
        if (line.empty() || fits(longer)) {
            line = longer;
            continue;
        }
        done += line + "\n";
        line = word;
    }
    label->setString(done + line);
}
