// SPDX-License-Identifier: MIT
#pragma once
// The clipboard: the interface a backend provides and the process-wide access point to the installed one.

#include <memory>
#include <optional>
#include <string>

namespace ov {

/// A place for one text that other programs share (the system's clipboard), or a stand-in for it.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    /// Puts `text` on the clipboard; false when the system refused it.
    virtual bool setText(const std::string& text) = 0;
    /// The text on the clipboard; nothing when it holds no text or cannot be read.
    virtual std::optional<std::string> text() = 0;
};

/// The process's clipboard: forwards to the installed backend, an in-memory one until another is installed.
class Clipboard {
public:
    /// The process-wide clipboard.
    static Clipboard& instance();

    /// Installs a backend (nullptr puts a fresh in-memory one back); returns the previous one.
    std::unique_ptr<ClipboardBackend> setBackend(std::unique_ptr<ClipboardBackend> backend);
    /// Puts `text` on the clipboard; false when it was refused.
    bool setText(const std::string& text) { return backend_->setText(text); }
    /// The text on the clipboard, if there is one.
    std::optional<std::string> text() { return backend_->text(); }

private:
    Clipboard();
    std::unique_ptr<ClipboardBackend> backend_;
};

}  // namespace ov
