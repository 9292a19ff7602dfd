// SPDX-License-Identifier: MIT
#include "platform/MemoryClipboard.h"

namespace ov {

// Keeps one string in memory; an empty one still counts as text, unlike the initial nullopt.
bool MemoryClipboard::setText(const std::string& text) {
    text_ = text;
    return true;
}

std::optional<std::string> MemoryClipboard::text() { return text_; }

}  // namespace ov
