// SPDX-License-Identifier: MIT
#pragma once
// Level codes handed in by the page (its menu's paste and #level= links): read at once, and the level opened on the
// play screen at the end of a frame once the title has shown.

#include <optional>
#include <string>

/// The one level code waiting to be opened, and what the page is answered about it.
class WebLevelCode {
public:
    /// Reads `code` and answers the page in JSON ({"ok":true|false,"message":"..."}): a good code waits for
    /// takeTurn; a bad one keeps the screen as it is, except from a link (`fromLink`), which shows the title.
    std::string offer(const std::string& code, bool fromLink);
    /// At the end of a frame: when `ready` (the title has shown), opens the play screen of the code taken (or the
    /// title after a bad link). True when it changed screens.
    bool takeTurn(bool ready);
    /// True while a code (or the title after a bad link) waits for takeTurn.
    bool isWaiting() const { return text_.has_value() || toTitle_; }

private:
    std::optional<std::string> text_;  // the decoded level text of the last good code
    bool toTitle_ = false;             // a bad link: the title shows the player where they are
};
