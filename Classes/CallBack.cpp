// SPDX-License-Identifier: MIT
#include "CallBack.h"

// Keeps one shared router and its margin; clickPause does nothing.
float CallBack::_adHight = 0;

CallBack* CallBack::getInstance() {
    static CallBack instance;
    return &instance;
}

void CallBack::clickPause() {}
