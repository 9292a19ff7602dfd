// SPDX-License-Identifier: MIT
#include "EffectManager.h"

#include "PlayLayer.h"

// Adds points to the running level, or does nothing without one.
void EffectManager::showScoreEffect(const ov::Vec2& position, int score) {
    (void)position;
    if (playLayer) playLayer->addScore(score);
}

void EffectManager::showComboEffect(const ov::Vec2& position) {
    (void)position;
    // Integer division comes first: a combo of 7 adds 200.
    if (playLayer) playLayer->addScore(playLayer->comboCount / 3 * 100);
}
