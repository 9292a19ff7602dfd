// SPDX-License-Identifier: MIT
#pragma once
// The drawing backend the desktop runner installs itself: the offscreen one (the window brings its own).

#include "render/sdl/HeadlessRenderer.h"

namespace ov {

using OffscreenRenderer = HeadlessRenderer;

}  // namespace ov
