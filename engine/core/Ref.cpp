// SPDX-License-Identifier: MIT
#include "core/Ref.h"

#include "core/Log.h"

#include <algorithm>

namespace ov {

void Ref::release() {
    if (refCount_ == 0) {
        logLine("Ref: release of an object with no reference left");
        return;
    }
    if (--refCount_ == 0) delete this;
}

namespace {

// Objects autoreleased while no frame loop owns a pool; held until one is installed (or the process ends).
AutoreleasePool& holdingPool() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool* installedPool = nullptr;

}  // namespace

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() { return installedPool ? *installedPool : holdingPool(); }

void AutoreleasePool::setCurrent(AutoreleasePool* pool) {
    AutoreleasePool& holding = holdingPool();  // made first, so it outlives any pool installed later
    installedPool = pool == &holding ? nullptr : pool;
    if (!installedPool) return;
    for (Ref* r : holding.objects_) installedPool->add(r);
    holding.objects_.clear();
}

AutoreleasePool::~AutoreleasePool() {
    if (installedPool == this) installedPool = nullptr;  // what its last releases autorelease is held
    drain();
}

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
