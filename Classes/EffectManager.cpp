// SPDX-License-Identifier: MIT
#include "EffectManager.h"

#include "PlayLayer.h"

void EffectManager::showScoreEffect(const ov::Vec2& position, int score) {
    (void)position;
    if (playLayer) playLayer->addScore(score);
}
