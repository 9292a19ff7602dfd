// SPDX-License-Identifier: MIT
#pragma once
// The page's export and import of the player's progress: the same text and the same checks as orbveil-data's,
// answered in JSON for the page's menu.

#include "desktop/DesktopSettings.h"

#include <string>

/// Static operations on the browser's data folder.
class WebProgress {
public:
    WebProgress() = delete;

    /// The progress of `dir` with the reduced-motion switch of `settings`, as `orbveil-data export` writes it:
    /// {"ok":true,"text":TEXT}, or {"ok":false,"message":...} naming the unreadable file.
    static std::string exportAnswer(const std::string& dir, ov::DesktopSettings& settings);
    /// Checks `text` whole as `orbveil-data import` does, then makes it the progress of `dir` in one step (and its
    /// reduced-motion switch that of `settings`), or changes nothing: {"ok":B,"message":...}, one sentence;
    /// `imported` tells whether the progress was replaced.
    static std::string importAnswer(const std::string& dir, const std::string& text, ov::DesktopSettings& settings,
                                    bool& imported);
};
