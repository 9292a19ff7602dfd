// SPDX-License-Identifier: MIT
#pragma once
// The media demo: one scene showing every widget, a sheet sprite, both label kinds, particles and actions,
// built from art it makes itself (no files needed).

namespace ov {

class Scene;

/// A new autoreleased demo scene sized to the director's visible area.
Scene* createDemoScene();

}  // namespace ov
