// SPDX-License-Identifier: MIT
#pragma once
// The browser's clipboard as the game sees it: writes go to the page (navigator.clipboard.writeText), and reading,
// which the browser allows only from the player's own gesture and answers later, is done by the page, which hands
// the text in.

#include "platform/Clipboard.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

/// Keeps the last text the game put or the page read; the page's write is asynchronous and may still be refused.
class WebClipboard : public ov::ClipboardBackend {
public:
    /// Calls `write` with every text the game puts on the clipboard (the page's writeText).
    explicit WebClipboard(std::function<void(const std::string&)> write) : write_(std::move(write)) {}
    /// Keeps `text` and hands it to the page; true (the browser answers later; a refusal is the page's to tell).
    bool setText(const std::string& text) override;
    /// The last text put or read; nothing before either.
    std::optional<std::string> text() override;
    /// The page read `text` from the browser's clipboard (a paste, or its menu's Paste level code).
    void readByPage(const std::string& text) { text_ = text; }

private:
    std::function<void(const std::string&)> write_;
    std::optional<std::string> text_;
};
