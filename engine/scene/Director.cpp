// SPDX-License-Identifier: MIT
#include "scene/Director.h"

#include "core/Log.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

#include <algorithm>

namespace ov {

Director& Director::instance() {
    static Director director;
    return director;
}

// The director's pool is the one autorelease() fills while it exists.
Director::Director() { AutoreleasePool::setCurrent(&pool_); }

// The reset comes first, while this pool is still the current one, so objects autoreleased by
// departing scenes still land in it and are drained.
Director::~Director() {
    reset();
    AutoreleasePool::setCurrent(nullptr);
}

// Resolution

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    frameSize_ = pixels;
    // Passing the stored design back in changes nothing but the visible size, which is worked out
    // again for the new frame.
    setDesignResolution(design_);
}

namespace {
// The portrait shapes the screens are laid out for, as height over width: a 4:3 tablet to a 21:9 phone.
constexpr float kShortestAspect = 4.0f / 3.0f;
constexpr float kTallestAspect = 21.0f / 9.0f;
}  // namespace

// With a design 720 wide, a 360 × 600 frame gives 720 · 600 / 360 = 1200, which is within 960 to
// 1680 and kept; an 800 × 600 frame gives 540 and is raised to 960.
float Director::visibleHeightFor(Size frame, float designWidth) {
    if (frame.width <= 0 || frame.height <= 0) return designWidth * kShortestAspect;
    const float h = designWidth * frame.height / frame.width;
    return std::clamp(h, designWidth * kShortestAspect, designWidth * kTallestAspect);
}

void Director::setDesignResolution(Size design) {
    if (design.width <= 0 || design.height <= 0) return;
    design_ = design;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    const Size before = visible_;
    visible_ = Size(design_.width, holder_ ? heldHeight_ : visibleHeightFor(frameSize_, design_.width));
    // The listener runs after visible_ is set, so it can read the new size from the director, and
    // is not called when the result is the same.
    if (visibleSizeListener_ && !(visible_ == before)) visibleSizeListener_(visible_);
}

void Director::holdVisibleHeight(const void* owner, float height) {
    // Written as a negation so that a NaN height is refused too.
    if (!owner || !(height > 0)) return;
    holder_ = owner;
    heldHeight_ = height;
    updateVisibleSize();
}

void Director::releaseVisibleHeight(const void* owner) {
    if (!owner || owner != holder_) return;
    holder_ = nullptr;
    updateVisibleSize();
}

Vec2 Director::frameToDesign(Vec2 pixel) const {
    // The visible area fitted whole into the frame and centred, as the renderer's viewport does.
    const float scale = std::min(frameSize_.width / visible_.width, frameSize_.height / visible_.height);
    const float ox = (frameSize_.width - visible_.width * scale) * 0.5f;
    const float oy = (frameSize_.height - visible_.height * scale) * 0.5f;
    // An 800 × 600 frame showing 720 × 960 has scale min(1.11, 0.625) = 0.625, ox 175 and oy 0, so
    // pixel (400, 300) becomes design point (360, 480).
    return {(pixel.x - ox) / scale, visible_.height - (pixel.y - oy) / scale};
}

// Scenes

void Director::runScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        scene->retain();
        stack_.push_back(scene);
        switchPending_ = true;
    } else {
        pushScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runScene(scene);
        return;
    }
    // Retained before the old top is released, so replacing a scene with itself cannot free it.
    scene->retain();
    Scene* old = stack_.back();
    stack_.back() = scene;
    // The running scene stays alive through running_ until the switch; a scene that never ran just goes.
    old->release();
    switchPending_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    stack_.push_back(scene);
    switchPending_ = true;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        logLine("Director: the last scene cannot be popped");
        return;
    }
    Scene* top = stack_.back();
    stack_.pop_back();
    top->release();
    switchPending_ = true;
}

bool Director::isOnStack(const Scene* scene) const {
    return std::find(stack_.begin(), stack_.end(), scene) != stack_.end();
}

// Compares the top of the stack with the running scene, so several stack changes between two
// switches count as one: scenes pushed and removed in between are never entered. The local `old`
// keeps the outgoing scene alive after running_ moves on.
void Director::switchScene() {
    switchPending_ = false;
    if (stack_.empty()) return;
    Scene* next = stack_.back();
    RefPtr<Scene> old = running_;
    if (old.get() == next) return;
    auto* transition = dynamic_cast<TransitionScene*>(next);
    if (old && !transition) {
        old->onExit();
        // A scene covered by a push is still on the stack and only exits; cleanup is for one that
        // has left it.
        if (!isOnStack(old.get())) old->cleanup();
    }
    running_ = next;
    if (transition) {
        // A transition receives the outgoing scene without onExit having been called here. Touches
        // are cancelled before delivery goes off, and finishTransition turns it on again.
        eventDispatcher_.cancelAllTouches(old.get());
        eventDispatcher_.setEnabled(false);
        transition->begin(old.get());
    } else {
        next->onEnter();
    }
}

void Director::finishTransition(Scene* transition, Scene* in) {
    // Both the stack's and running_'s references are dropped below, so this one keeps the
    // transition valid for onExit and cleanup.
    RefPtr<Scene> keep(transition);
    auto it = std::find(stack_.begin(), stack_.end(), transition);
    if (it == stack_.end()) return;  // replaced meanwhile
    in->retain();
    *it = in;
    transition->release();
    // running_ moves along with the stack slot, so a later switchScene finds them equal and does
    // not enter the scene again.
    if (running_.get() == transition) running_ = in;
    transition->onExit();
    transition->cleanup();
    eventDispatcher_.setEnabled(true);
    // The transition goes at the end of this frame, after whatever step called us has returned.
    transition->retain();
    transition->autorelease();
}

// Frame loop

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(task));
}

void Director::mainLoop(float dt, bool draw) {
    if (ended_) return;
    if (frameHook_) {
        frameHook_(frames_, dt);
        // A hook that ends the program stops the frame here, uncounted; an end() called later in
        // the frame lets it finish.
        if (ended_) return;
    }
    {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            // Swapped out so that tasks run without the lock: a task may queue another, which
            // waits for the next frame.
            tasks.swap(queue_);
        }
        for (auto& t : tasks) t();
    }
    if (switchPending_) switchScene();
    scheduler_.update(dt);
    actionManager_.update(dt);
    // A scene change asked for by a schedule or an action takes effect before drawing, so this
    // frame already shows the new scene.
    if (switchPending_) switchScene();
    if (draw) drawScene();
    pool_.drain();
    ++frames_;
    totalTime_ += dt;
    if (frameEndHook_) frameEndHook_();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::requestRedraw() {
    if (renderer_) renderer_->invalidate();
}

bool Director::lastFramePresented() const { return renderer_ ? renderer_->lastFramePresented() : false; }

// Input

void Director::observeInput(InputRecord r) {
    if (!inputObserver_) return;
    // Filled in here, before dispatch, because handling the input may itself switch delivery.
    r.delivered = eventDispatcher_.isEnabled();
    r.frame = frames_;
    inputObserver_(r);
}

void Director::handleTouch(TouchPhase phase, int id, Vec2 design) {
    InputRecord r;
    r.phase = phase;
    r.touchId = id;
    r.location = design;
    observeInput(r);
    eventDispatcher_.dispatchTouch(phase, id, design, running_.get());
}

void Director::handleKey(KeyCode code, bool pressed) {
    InputRecord r;
    r.isKey = true;
    r.code = code;
    r.pressed = pressed;
    observeInput(r);
    eventDispatcher_.dispatchKey(code, pressed, running_.get());
}

void Director::reset() {
    eventDispatcher_.cancelAllTouches(running_.get());
    RefPtr<Scene> running = running_;
    // Cleared before the exit calls, so code they run finds no running scene.
    running_.reset();
    if (running) {
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    std::vector<Scene*> stack;
    stack.swap(stack_);
    for (Scene* s : stack) {
        if (s->isRunning()) s->onExit();
        // A running scene that is also on the stack gets cleanup a second time here, while
        // isRunning guards onExit against a repeat.
        s->cleanup();
    }
    // Released only after every scene has exited and been cleaned up, so none is freed by this
    // loop while another is still leaving.
    for (Scene* s : stack) s->release();
    running.reset();
    switchPending_ = false;
    // Objects freed by the pool may autorelease others; a few rounds empty it.
    for (int i = 0; i < 8 && pool_.size() > 0; ++i) pool_.drain();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    eventDispatcher_.removeAllListeners();
    eventDispatcher_.setEnabled(true);
    for (int i = 0; i < 8 && pool_.size() > 0; ++i) pool_.drain();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    inputObserver_ = nullptr;
    frameHook_ = nullptr;
    frameEndHook_ = nullptr;
    // Dropped before the hold is released below, so the change of visible size that may follow is
    // not reported.
    visibleSizeListener_ = nullptr;
    if (holder_) {
        holder_ = nullptr;
        updateVisibleSize();
    }
    // The renderer, frame size, design size, animation interval and arrival counter are left as
    // they were.
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    totalTime_ = 0;
}

}  // namespace ov
