// SPDX-License-Identifier: MIT
#include "base/GameVersion.h"

// The build passes the version of project() in the top CMakeLists.txt, its one written place.
#ifndef ORBVEIL_VERSION
#error "ORBVEIL_VERSION comes from the build (project(VERSION) in CMakeLists.txt)"
#endif

const char* gameVersion() { return ORBVEIL_VERSION; }
