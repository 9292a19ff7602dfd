// SPDX-License-Identifier: MIT
#pragma once
// The level result panel over the play screen (interim: outcome text and a tap to replay; the recording of stars,
// best score and reward comes with the result screen itself).

#include "scene/Scene.h"

/// A modal layer that closes a level.
class GameOver : public ov::Layer {
public:
    /// A result panel for the level in playLayer.
    static GameOver* create();
    /// Dims the play screen, names the outcome and waits for a tap to replay.
    bool init() override;

    /// True when the level was won.
    bool isWon() const { return won_; }

private:
    bool won_ = false;
};
