// SPDX-License-Identifier: MIT
#pragma once
// Reference-counted objects, the per-frame autorelease pool and a smart handle for C++ owners.

#include <cstddef>
#include <utility>
#include <vector>

namespace ov {

/// Base of every engine object: starts with one reference owned by its creator.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain() { ++refCount_; }
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands the creator's reference to the current autorelease pool, released after the current frame.
    Ref* autorelease();
    /// Number of references held.
    unsigned refCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    unsigned refCount_ = 1;
};

/// Objects waiting for their creator's reference to be dropped at the end of the frame.
class AutoreleasePool {
public:
    AutoreleasePool() = default;
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    /// Queues one release of `object`.
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every queued object; objects queued while draining wait for the next drain.
    void drain();
    /// Number of objects queued.
    std::size_t size() const { return objects_.size(); }
    /// True when `object` has a release queued.
    bool contains(const Ref* object) const;

    /// The pool autorelease() queues into: the one installed by the frame loop's owner, else a process-wide
    /// holding pool whose objects move to the next pool installed.
    static AutoreleasePool& current();
    /// Installs `pool` as the current one (nullptr: back to the holding pool); the holding pool's objects move
    /// into it.
    static void setCurrent(AutoreleasePool* pool);

private:
    std::vector<Ref*> objects_;
};

/// Owning handle: retains what it points at and releases it when it lets go.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    /// The object, or nullptr.
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    /// Lets go of the object.
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

    /// Takes over a reference the caller already holds (no extra retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

private:
    T* p_ = nullptr;
};

/// Two-phase creation: constructs T, runs init(args...), and returns it autoreleased, or nullptr when init fails.
template <class T, class... Args>
T* createAuto(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace ov
