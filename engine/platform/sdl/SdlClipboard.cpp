// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlClipboard.h"

#include "core/Log.h"

#include <SDL.h>

namespace ov {

// Bridges std::string and SDL's C strings; a refused write is logged, while absent text is just
// nullopt.
bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    logLine("Clipboard: the text could not be put on the clipboard: %s", SDL_GetError());
    return false;
}

std::optional<std::string> SdlClipboard::text() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* held = SDL_GetClipboardText();
    if (!held) return std::nullopt;
    // Copied before SDL_free, because SDL hands over a buffer the caller must release.
    std::string out(held);
    SDL_free(held);
    return out;
}

}  // namespace ov
