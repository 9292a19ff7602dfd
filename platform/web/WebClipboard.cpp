// SPDX-License-Identifier: MIT
#include "WebClipboard.h"

bool WebClipboard::setText(const std::string& text) {
    text_ = text;
    if (write_) write_(text);
    return true;
}

std::optional<std::string> WebClipboard::text() { return text_; }
