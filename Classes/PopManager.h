// SPDX-License-Identifier: MIT
#pragma once
// Pop-ups over the play screen and their open count (interim: the count, the tip and pause entry points only).

/// Static pop-up operations.
class PopManager {
public:
    /// Pop-ups open over the play screen; tips and the pre-level offer wait while it is above 0.
    static int tipingCnt;
    /// Opens the tip of a level (shown number) when it has one.
    static void showTip(int level);
    /// Opens the pause dialog.
    static void pauseGame();
};
