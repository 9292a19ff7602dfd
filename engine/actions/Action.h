// SPDX-License-Identifier: MIT
#pragma once
// Actions: timed changes of a node (move, scale, rotate, jump, Bezier, fade), instant steps and their combinations.

#include "core/Ref.h"
#include "core/Types.h"

#include <functional>
#include <vector>

namespace ov {

class Node;

/// Something that changes a node over time. Time is in seconds and does not depend on the frame rate.
class Action : public Ref {
public:
    /// Binds the action to its node and resets its clock.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Unbinds the action (it is finished or was stopped).
    virtual void stop() { target_ = nullptr; }
    /// Advances by `dt` seconds; returns the part of `dt` left over once the action is done, or a negative value.
    virtual double stepWithLeftover(double dt) = 0;
    /// Advances by `dt` seconds.
    void step(double dt) { stepWithLeftover(dt); }
    /// True when the action has reached its end.
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;
};

/// An action with a fixed duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    /// Puts the node at fraction `t` (0..1) of the way.
    virtual void update(float t) = 0;

protected:
    float duration_ = 0;
};

/// A finite action that spreads `update` over its duration.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return done_; }
    /// Seconds run so far.
    double getElapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) { duration_ = duration < 0 ? 0 : duration; }
    double elapsed_ = 0;
    bool done_ = false;
};

/// A zero-length action: happens completely at its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

// Movement

class MoveBy : public IntervalAction {
public:
    /// Moves by `delta` over `duration`; moves of the same node add up.
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    /// Moves to `position` over `duration`, ending exactly there.
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 end) : MoveBy(duration, {}), end_(end) {}
    Vec2 end_;
};

class JumpBy : public IntervalAction {
public:
    /// Jumps `jumps` times, each `height` high, while moving by `delta`.
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float d, Vec2 delta, float h, int j) : IntervalAction(d), delta_(delta), height_(h), jumps_(j) {}
    Vec2 delta_, start_, previous_;
    float height_;
    int jumps_;
};

/// Control points and end point of a cubic Bezier curve.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};

class BezierBy : public IntervalAction {
public:
    /// Follows a cubic Bezier curve given relative to the start position.
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float d, const BezierConfig& c) : IntervalAction(d), config_(c) {}
    BezierConfig config_;
    Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
public:
    /// Follows a cubic Bezier curve given in the parent's space, ending exactly on its end point.
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

protected:
    BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
    BezierConfig absolute_;
};

// Scale and rotation

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    /// Multiplies the scale by the factors over `duration`.
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), factorX_(sx), factorY_(sy) {}
    float factorX_, factorY_;
};

class RotateTo : public IntervalAction {
public:
    /// Turns to `degrees` (clockwise) over `duration`.
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float d, float deg) : IntervalAction(d), end_(deg) {}
    float start_ = 0, end_;
};

class RotateBy : public IntervalAction {
public:
    /// Turns by `degrees` (clockwise) over `duration`.
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float d, float deg) : IntervalAction(d), delta_(deg) {}
    float start_ = 0, delta_;
};

// Opacity

class FadeTo : public IntervalAction {
public:
    /// Changes the opacity to `opacity` (0..255) over `duration`.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t o) : IntervalAction(d), end_(o) {}
    uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

// Instant steps

class Show : public InstantAction {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float t) override;
};

class CallFunc : public InstantAction {
public:
    /// Runs `fn` once.
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class RemoveSelf : public InstantAction {
public:
    /// Removes the node from its parent (with clean-up unless told otherwise).
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

class DelayTime : public IntervalAction {
public:
    /// Waits `duration` seconds.
    static DelayTime* create(float duration);
    void update(float) override {}

protected:
    explicit DelayTime(float d) : IntervalAction(d) {}
};

// Combinations

class Sequence : public FiniteTimeAction {
public:
    /// Runs the actions one after another; time left over by one step goes to the next.
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    void update(float t) override;

protected:
    explicit Sequence(std::vector<FiniteTimeAction*> a);
    ~Sequence() override;
    std::vector<FiniteTimeAction*> actions_;
    size_t index_ = 0;
    bool currentStarted_ = false;
    double elapsed_ = 0;
};

class Spawn : public FiniteTimeAction {
public:
    /// Runs the actions together; done when the longest is.
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return remaining_ == 0; }
    void update(float t) override;

protected:
    explicit Spawn(std::vector<FiniteTimeAction*> a);
    ~Spawn() override;
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
    size_t remaining_ = 0;
    double elapsed_ = 0;
};

class Repeat : public FiniteTimeAction {
public:
    /// Runs `action` `times` times in a row.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    void update(float t) override;

protected:
    Repeat(FiniteTimeAction* a, unsigned times);
    ~Repeat() override;
    FiniteTimeAction* inner_;
    unsigned times_, count_ = 0;
    double elapsed_ = 0;
};

class RepeatForever : public Action {
public:
    /// Runs `action` again and again until stopped.
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    double stepWithLeftover(double dt) override;
    bool isDone() const override { return false; }

protected:
    explicit RepeatForever(FiniteTimeAction* a);
    ~RepeatForever() override;
    FiniteTimeAction* inner_;
};

class EaseInOut : public IntervalAction {
public:
    /// Eases `action` in and out with the given rate (2 = quadratic).
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    EaseInOut(FiniteTimeAction* a, float rate);
    ~EaseInOut() override;
    FiniteTimeAction* inner_;
    float rate_;
};

}  // namespace ov
