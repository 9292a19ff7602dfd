// SPDX-License-Identifier: MIT
#pragma once
// The system's clipboard through SDL, shared with the other programs of the desktop (needs SDL's video system).

#include "platform/Clipboard.h"

#include <optional>
#include <string>

namespace ov {

/// SDL_SetClipboardText and SDL_GetClipboardText; a refusal logs one line with SDL's reason.
class SdlClipboard : public ClipboardBackend {
public:
    /// Puts `text` (up to its first NUL) on the system's clipboard.
    bool setText(const std::string& text) override;
    /// The system clipboard's text; nothing when it holds none.
    std::optional<std::string> text() override;
};

}  // namespace ov
