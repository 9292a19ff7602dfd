// SPDX-License-Identifier: MIT
#include "shell/GameVersion.h"

const char* gameVersion() { return "0.1"; }
