// SPDX-License-Identifier: MIT
#include "core/Ref.h"

#include "core/Log.h"
#include "scene/Director.h"

#include <algorithm>

namespace ov {

void Ref::release() {
    if (refCount_ == 0) {
        logLine("Ref: release of an object with no reference left");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    Director::instance().releasePool().add(this);
    return this;
}

AutoreleasePool::~AutoreleasePool() { drain(); }

void AutoreleasePool::drain() {
    // Swap first: a destructor may autorelease new objects, which belong to the next frame.
    std::vector<Ref*> now;
    now.swap(objects_);
    for (Ref* r : now) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace ov
