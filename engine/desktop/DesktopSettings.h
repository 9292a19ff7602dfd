// SPDX-License-Identifier: MIT
#pragma once
// The desktop program's own settings file ($XDG_CONFIG_HOME/orbveil/settings.json): the window's size,
// place and fullscreen, and the reduce-motion wish. Keys it does not know are kept when it rewrites the file.

#include "platform/DesktopWindow.h"

#include <rapidjson/document.h>

#include <string>

namespace ov {

class DesktopSettings {
public:
    /// The usual place: $XDG_CONFIG_HOME/orbveil/settings.json, else ~/.config/orbveil/settings.json
    /// (empty when neither variable is set).
    static std::string defaultPath();

    /// Settings kept in `path` (empty: nothing is read or written).
    explicit DesktopSettings(std::string path = {});

    /// Reads the file. Missing: the defaults, silently. Unreadable, not JSON or with values of the wrong kind:
    /// one log line, the defaults for what was wrong, and the bad file kept beside as "settings.json.bad".
    /// False unless every value came from the file.
    bool load();
    /// Writes the file through a temporary one renamed over it (directories made as needed); false on failure.
    bool save();
    /// Takes the settings from JSON text as load() takes them from the file (one log line when bad; nothing
    /// is kept aside); false unless every value came from the text.
    bool loadText(const std::string& text);
    /// The file's text as save() writes it: what was read, unknown keys included, with the current values.
    std::string text();

    /// The remembered window.
    const WindowPlacement& window() const { return window_; }
    /// Remembers the window (saved by the next save()).
    void setWindow(const WindowPlacement& placement) { window_ = placement; }
    /// The player's wish for less motion on screen (default off).
    bool reduceMotion() const { return reduceMotion_; }
    /// Sets the reduce-motion wish (saved by the next save()).
    void setReduceMotion(bool on) { reduceMotion_ = on; }
    /// The file the settings live in.
    const std::string& path() const { return path_; }

    /// The smallest and largest window side taken from the file; other sizes are ignored.
    static constexpr int kMinSide = 120;
    static constexpr int kMaxSide = 16384;

private:
    // Empty when the text gave every value; else what was wrong, and `unusable` when nothing could be taken.
    std::string parse(const std::string& text, bool& unusable);
    // True when the value can be written as JSON (no infinite number anywhere in it).
    static bool writable(const rapidjson::Value& value);

    std::string path_;
    WindowPlacement window_;
    bool reduceMotion_ = false;
    rapidjson::Document document_;  // the file as read, so that unknown keys survive a rewrite
};

}  // namespace ov
