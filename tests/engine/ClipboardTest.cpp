// SPDX-License-Identifier: MIT
#include "platform/Clipboard.h"

#include "platform/MemoryClipboard.h"
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A backend that refuses every text, as a system clipboard may.
class RefusingClipboard : public ov::ClipboardBackend {
public:
    bool setText(const std::string&) override { return false; }
    std::optional<std::string> text() override { return std::nullopt; }
};

class ClipboardTest : public ::testing::Test {
protected:
    void TearDown() override { ov::Clipboard::instance().setBackend(nullptr); }
};

}  // namespace

TEST_F(ClipboardTest, InMemoryItHoldsNothingUntilATextAndThenTheLastOne) {
    ov::Clipboard& clipboard = ov::Clipboard::instance();
    clipboard.setBackend(nullptr);
    EXPECT_EQ(clipboard.text(), std::nullopt);
    // An empty text is a text: what is pasted then is "", not nothing.
    for (const std::string& t : {std::string("ov-AQ"), std::string(), std::string("two\nlines \xc3\xa9")}) {
        ASSERT_TRUE(clipboard.setText(t));
        EXPECT_EQ(clipboard.text(), t);
    }
}

TEST_F(ClipboardTest, NoBackendPutsAFreshEmptyOneBackAndTheOldOneIsHandedOver) {
    ov::Clipboard& clipboard = ov::Clipboard::instance();
    clipboard.setBackend(nullptr);
    clipboard.setText("kept");
    std::unique_ptr<ov::ClipboardBackend> old = clipboard.setBackend(std::make_unique<RefusingClipboard>());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->text(), "kept");
    EXPECT_FALSE(clipboard.setText("refused"));
    EXPECT_EQ(clipboard.text(), std::nullopt);
    clipboard.setBackend(nullptr);
    EXPECT_EQ(clipboard.text(), std::nullopt) << "a fresh one, not the first";
}

// Needs a display (run the tests under xvfb-run to include it); skipped without one.
TEST_F(ClipboardTest, SdlPutsTheTextOnTheSystemClipboard) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        ov::SdlClipboard clipboard;
        const std::string code = "ov-AQBcNj1OsQ3AMAj7hZkh";
        ASSERT_TRUE(clipboard.setText(code));
        EXPECT_EQ(clipboard.text(), code);
        char* seen = SDL_GetClipboardText();  // what the other programs see
        EXPECT_STREQ(seen, code.c_str());
        SDL_free(seen);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
