// SPDX-License-Identifier: MIT
#pragma once
// The director: owns the scene stack, the frame loop, the scheduler, actions, input and the main-thread queue.

#include "actions/ActionManager.h"
#include "core/Ref.h"
#include "core/Types.h"
#include "input/EventDispatcher.h"
#include "scene/Scheduler.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace ov {

class Renderer;
class Scene;

/// One touch or key as the director received it, before delivery; what a recorder of play keeps.
struct InputRecord {
    bool isKey = false;
    TouchPhase phase = TouchPhase::Began;  // touches
    int touchId = 0;
    Vec2 location;                 // design units
    KeyCode code = KeyCode::None;  // keys
    bool pressed = false;
    bool delivered = true;  // false while delivery is off (during a scene transition): nobody received it
    uint64_t frame = 0;     // the frame it came before (getFrameCount() at that time)
};

class Director {
public:
    /// The process-wide director.
    static Director& instance();

    // Resolution

    /// Size of the drawing surface in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    /// Design resolution with the fixed-width fit: the design width spans the screen, the visible height
    /// follows the screen's aspect ratio within the portrait range the screens are laid out for.
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    /// Visible area in design units: 720 × 720·height/width for a 720-wide design, the height kept between
    /// 720·4/3 (a 4:3 tablet) and 720·21/9 (a 21:9 phone); a frame of another shape shows that area
    /// letterboxed or pillarboxed in its middle.
    Size getVisibleSize() const { return visible_; }
    /// The visible height a frame of `frame` pixels gets for a design `designWidth` wide (the range above).
    static float visibleHeightFor(Size frame, float designWidth);
    /// Bottom left of the visible area in design units.
    Vec2 getVisibleOrigin() const { return {}; }
    /// Converts a point of the drawing surface (pixels, y down) into design units (y up), through the same
    /// letterbox the renderer draws with: a point on a bar maps outside 0..width × 0..height.
    Vec2 frameToDesign(Vec2 pixel) const;
    /// Keeps the visible height at `height` whatever the frame does, until `owner` lets it go: a screen whose
    /// rules depend on its layout is letterboxed meanwhile. A later hold replaces an earlier one.
    void holdVisibleHeight(const void* owner, float height);
    /// Ends `owner`'s hold (nothing when another owner holds it now); the height follows the frame again.
    void releaseVisibleHeight(const void* owner);
    /// Called after the visible size changed, with the new one: the game lays its screens out again
    /// (one listener; empty: none).
    void setVisibleSizeListener(std::function<void(Size visible)> listener) {
        visibleSizeListener_ = std::move(listener);
    }

    /// Time between frames in seconds. Usually 1/60.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Scenes

    /// Runs the first scene, or pushes `scene` over the running one when a scene already exists.
    void runScene(Scene* scene);
    /// Replaces the top scene at the start of the next frame; the old one is released.
    void replaceScene(Scene* scene);
    /// Puts a scene over the top one, which is kept beneath.
    void pushScene(Scene* scene);
    /// Removes the top scene; the one beneath runs again. The last scene cannot be popped.
    void popScene();
    /// The scene that ran in the last frame, or nullptr before the first frame.
    Scene* getRunningScene() const { return running_.get(); }
    /// Number of scenes on the stack.
    size_t getSceneCount() const { return stack_.size(); }

    // Frame loop

    /// Runs one frame of `dt` seconds: main-thread queue, scene switch, schedules, actions, drawing, autorelease.
    /// `draw` false leaves the drawing out (a display frame that catches up several game steps draws once).
    void mainLoop(float dt, bool draw = true);
    /// Stops the frame loop: nothing is updated or drawn until startAnimation.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Asks the program to end after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    /// Frames run since the last reset.
    uint64_t getFrameCount() const { return frames_; }
    /// Seconds of game time run since the last reset.
    double getTotalTime() const { return totalTime_; }

    /// Queues a task for the main thread; safe from any thread. Tasks run at the start of the next frame.
    void runOnMainThread(std::function<void()> task);

    // Services

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }
    AutoreleasePool& releasePool() { return pool_; }
    /// The drawing target (nullptr: frames are not drawn).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene into the renderer now. A frame equal to the last one drawn is neither drawn
    /// nor presented, so a still screen costs almost nothing.
    void drawScene();
    /// Makes the next frame draw and present even if nothing changed: the window was exposed or resized.
    void requestRedraw();
    /// False when the last frame equalled the one before and nothing was drawn or presented (runners that
    /// wait for the display's refresh in presenting must wait on their own then).
    bool lastFramePresented() const;

    // Input (called by the backends and the test harness)

    /// Delivers a touch in design units to the running scene.
    void handleTouch(TouchPhase phase, int id, Vec2 design);
    /// Delivers a key press or release.
    void handleKey(KeyCode code, bool pressed);
    /// Sees every touch and key handleTouch and handleKey get, before delivery (one observer; empty: none).
    void setInputObserver(std::function<void(const InputRecord&)> observer) { inputObserver_ = std::move(observer); }
    /// Called at the start of every frame, before anything of it runs, with the frame's number and time step:
    /// a replay delivers its input there and may set the step (one hook; empty: none).
    void setFrameHook(std::function<void(uint64_t frame, float& dt)> hook) { frameHook_ = std::move(hook); }
    /// Called at the end of every frame, after its drawing and the release of what it dropped: the game saves
    /// there what the frame changed (one hook; empty: none).
    void setFrameEndHook(std::function<void()> hook) { frameEndHook_ = std::move(hook); }

    /// Called by transitions when they end: the incoming scene takes the transition's place.
    void finishTransition(Scene* transition, Scene* in);
    /// True when `scene` is on the scene stack.
    bool isOnStack(const Scene* scene) const;
    /// Next number in the order of insertion of children.
    uint64_t nextArrival() { return ++arrival_; }

    /// Drops every scene, schedule, action, listener and queued task; back to the first-frame state.
    void reset();

private:
    Director();
    ~Director();
    void switchScene();
    void observeInput(InputRecord r);
    void updateVisibleSize();

    Size frameSize_{360, 600};
    Size design_{720, 1280};
    Size visible_{720, 1200};
    const void* holder_ = nullptr;  // who holds the visible height (nullptr: it follows the frame)
    float heldHeight_ = 0;
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;

    std::vector<Scene*> stack_;  // retained
    RefPtr<Scene> running_;
    bool switchPending_ = false;

    bool animating_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    uint64_t arrival_ = 0;

    std::function<void(const InputRecord&)> inputObserver_;
    std::function<void(uint64_t, float&)> frameHook_;
    std::function<void()> frameEndHook_;
    std::function<void(Size)> visibleSizeListener_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    // Declared in this order so that scenes released by the pool still find the services alive.
    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    AutoreleasePool pool_;
    Renderer* renderer_ = nullptr;
};

}  // namespace ov
