// SPDX-License-Identifier: MIT
#include "platform/Clipboard.h"

#include "platform/MemoryClipboard.h"

namespace ov {

// Forwarding calls use backend_ without a null check, so construction and setBackend both fall
// back to a MemoryClipboard.
Clipboard::Clipboard() : backend_(std::make_unique<MemoryClipboard>()) {}

Clipboard& Clipboard::instance() {
    static Clipboard clipboard;
    return clipboard;
}

std::unique_ptr<ClipboardBackend> Clipboard::setBackend(std::unique_ptr<ClipboardBackend> backend) {
    // Moved out first, since assigning over it would destroy it.
    std::unique_ptr<ClipboardBackend> previous = std::move(backend_);
    backend_ = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
    return previous;
}

}  // namespace ov
