// SPDX-License-Identifier: MIT
#pragma once
// The drawing backends the desktop runner installs: the window renderer and the offscreen one.

#include "render/sdl/HeadlessRenderer.h"
#include "render/sdl/SdlRenderer.h"

namespace ov {

using WindowRenderer = SdlRenderer;
using OffscreenRenderer = HeadlessRenderer;

}  // namespace ov
