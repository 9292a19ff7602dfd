// SPDX-License-Identifier: MIT
#include "WebClipboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// What the editor's paste takes is the latest of the game's own copy and the page's read, in either order; every copy
// goes to the page's writer, and nothing is there before the first of them.
TEST(WebClipboard, PasteTakesTheLatestOfTheGamesCopyAndThePagesRead) {
    const struct {
        const char* name;
        std::vector<std::string> steps;  // "put X": the game copies X; "read X": the page read X
        std::optional<std::string> held;
        std::vector<std::string> written;
    } cases[] = {
        {"nothing yet", {}, std::nullopt, {}},
        {"the game's copy", {"put ov-A"}, "ov-A", {"ov-A"}},
        {"the page's read", {"read ov-B"}, "ov-B", {}},
        {"a read after a copy", {"put ov-A", "read ov-B"}, "ov-B", {"ov-A"}},
        {"a copy after a read", {"read ov-B", "put ov-C"}, "ov-C", {"ov-C"}},
        {"an empty read", {"put ov-A", "read "}, "", {"ov-A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> written;
        WebClipboard clipboard([&written](const std::string& text) { written.push_back(text); });
        for (const std::string& step : c.steps) {
            const std::string text = step.substr(step.find(' ') + 1);
            if (step.rfind("put ", 0) == 0)
                EXPECT_TRUE(clipboard.setText(text));
            else
                clipboard.readByPage(text);
        }
        EXPECT_EQ(clipboard.text(), c.held);
        EXPECT_EQ(written, c.written);
    }
}
