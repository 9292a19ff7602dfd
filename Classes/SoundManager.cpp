// SPDX-License-Identifier: MIT
#include "SoundManager.h"

namespace {
// The play methods all end here: a cue is appended to one list and no sound starts, so repeats
// stay in the list.
void record(const char* cue) { SoundManager::playedCues().emplace_back(cue); }
}  // namespace

std::vector<std::string>& SoundManager::playedCues() {
    // Built on first use and shared by reference, so a caller that clears the list clears it for
    // every reader.
    static std::vector<std::string> cues;
    return cues;
}

void SoundManager::playBackGroundMusicNormal() { record("music_normal"); }
void SoundManager::playEliminate() { record("eliminate"); }
void SoundManager::playGetCandy() { record("get_candy"); }
void SoundManager::playClick() { record("click"); }
void SoundManager::playChangeBubble() { record("change_bubble"); }
void SoundManager::playShoot() { record("shoot"); }
void SoundManager::playBubbleHit() { record("bubble_hit"); }
void SoundManager::playCombo() { record("combo"); }
void SoundManager::playBomb() { record("bomb"); }
void SoundManager::playFire() { record("fire"); }
void SoundManager::playLighting() { record("lighting"); }
