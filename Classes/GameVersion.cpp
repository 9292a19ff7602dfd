// SPDX-License-Identifier: MIT
#include "GameVersion.h"

const char* gameVersion() { return "0.1"; }
