// SPDX-License-Identifier: MIT
#pragma once
// The clipboard of headless runs and tests: one text kept in memory, shared with no other program.

#include "platform/Clipboard.h"

#include <optional>
#include <string>

namespace ov {

/// Keeps the last text put on it; starts empty.
class MemoryClipboard : public ClipboardBackend {
public:
    /// Keeps `text`; always accepted.
    bool setText(const std::string& text) override;
    /// The kept text; nothing before the first setText.
    std::optional<std::string> text() override;

private:
    std::optional<std::string> text_;
};

}  // namespace ov
