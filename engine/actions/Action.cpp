// SPDX-License-Identifier: MIT
#include "actions/Action.h"

#include "scene/Node.h"

#include <algorithm>
#include <cmath>

namespace ov {
namespace {
// Sixty steps of 1/60 s must end a one-second action in the sixtieth frame, not the sixty-first.
constexpr double kTimeEpsilon = 1e-6;

// Allocates the action and puts it up for autorelease, so the returned pointer is borrowed: a
// holder that keeps it must retain it, as the combinations below do in their constructors.
template <class T, class... Args>
T* autoNew(Args&&... args) {
    T* a = new T(std::forward<Args>(args)...);
    a->autorelease();
    return a;
}

// Exposes a protected constructor to autoNew.
template <class T>
struct Maker : T {
    template <class... Args>
    explicit Maker(Args&&... args) : T(std::forward<Args>(args)...) {}
};
template <class T, class... Args>
T* make(Args&&... args) {
    return autoNew<Maker<T>>(std::forward<Args>(args)...);
}

// The curve starts at the origin, so the usual (1 - t)³ term for the start point is zero and left
// out. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only endPosition is left.
Vec2 cubicBezier(const BezierConfig& c, float t) {
    float u = 1 - t;
    float b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}
}  // namespace

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::stepWithLeftover(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A zero duration must take this branch, which also keeps it away from the division below.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        // The epsilon can end the action slightly before its duration. Without the clamp that tiny
        // negative difference would be read by the caller as "still running".
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

double InstantAction::stepWithLeftover(double dt) {
    if (done_) return dt;
    // Set before update, so code run by the step already sees the action as done and a nested step
    // does not fire it twice.
    done_ = true;
    update(1.0f);
    // An instant action uses no time, so the full dt passes on to the next action.
    return dt;
}

// Movement

MoveBy* MoveBy::create(float duration, Vec2 delta) { return make<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Moves from a base that shifts with outside changes. With a delta of 100 from 0, the node stands
// at 50 at t = 0.5; if another action pushes it to 60, start_ becomes 10 and t = 0.6 gives 70.
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since the last step is kept: moves add up.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, Vec2 position) { return make<MoveTo>(duration, position); }

// The distance is worked out from the position at start, not at creation, so MoveBy must fill
// start_ first. A restart measures it again.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The last step sets the end point directly, because start_ + delta_ may miss it by rounding.
    // If the node was moved since the previous step, MoveBy::update handles it and takes in that
    // change.
    if (t >= 1.0f && target_->getPosition() == previous_) {
        // end_ - delta_ recovers the position at start, so the drift is what others added on the
        // way. Going from 0 to 100 with 10 added, start_ is 10, the drift is 10 and the node ends
        // at 110.
        Vec2 drift = start_ - (end_ - delta_);
        Vec2 p = drift == Vec2{} ? end_ : end_ + drift;
        target_->setPosition(p);
        previous_ = p;
        return;
    }
    MoveBy::update(t);
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction within the current jump. With two jumps, t = 0.25 gives 0.5, the top of the
    // first; t = 1 wraps to 0, so the node lands with no height left.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // 4 * f * (1 - f) is a parabola that is 0 at both ends and 1 in the middle, so height_ is the
    // peak of each jump.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2{x, y};
    target_->setPosition(p);
    previous_ = p;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) { return make<BezierBy>(duration, config); }

void BezierBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + cubicBezier(config_, t);
    target_->setPosition(p);
    previous_ = p;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) { return make<BezierTo>(duration, config); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // Rebuilt from absolute_ at each start, since a repeated action may begin from another
    // position. Overwriting the absolute points instead would shift the curve on a second run.
    config_ = {absolute_.controlPoint1 - s, absolute_.controlPoint2 - s, absolute_.endPosition - s};
}

// Scale and rotation

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Writes the scale outright from the stored start, so unlike the moves it does not keep changes
// made by others in between.
void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end depends on the start scale that ScaleTo has just read. Each restart multiplies
    // again: a factor of 2 run twice from 1 ends at 4.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

// Interpolates the plain numbers and does not look for the shorter way round: from 350 to 10 it
// turns back through 180.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// Opacity

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounds and clamps before narrowing to a byte; fading from 255 to 0 gives 127.5 at the
    // midpoint, stored as 128.
    target_->setOpacity(t >= 1.0f ? end_ : static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration); }
FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration); }

// Instant steps

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one counts as a step that does
    // nothing.
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return make<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

// Sequence

Sequence::Sequence(std::vector<FiniteTimeAction*> a) : actions_(std::move(a)) {
    // Null entries are dropped here, so the other methods use the children unchecked. Each
    // remaining entry is retained once and released once, even if the same action is listed twice.
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    for (auto* x : actions_) {
        x->retain();
        duration_ += x->getDuration();
    }
}
Sequence::~Sequence() {
    for (auto* x : actions_) x->release();
}
Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) { return make<Sequence>(std::move(actions)); }

// Children are not started here but when their turn comes, so each reads the node as its
// predecessor left it.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    index_ = 0;
    currentStarted_ = false;
    elapsed_ = 0;
}

void Sequence::stop() {
    // Only the current child can be bound; earlier ones were stopped as they finished.
    if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

// Runs as many children as dt covers. With two children of 0.5 s, a step of 0.7 finishes the
// first, passes 0.2 to the second and returns -1. An empty or finished sequence hands back all of
// dt.
double Sequence::stepWithLeftover(double dt) {
    elapsed_ += dt;
    double t = dt;
    while (index_ < actions_.size()) {
        FiniteTimeAction* a = actions_[index_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double left = a->stepWithLeftover(t);
        // A child's step can end in stop() on this sequence, which clears target_. Going on would
        // start the next child on a null node.
        if (!target_) return -1;  // a step stopped this sequence
        if (left < 0) return -1;
        a->stop();
        currentStarted_ = false;
        ++index_;
        t = left;
    }
    return t;
}

// Lets a wrapper such as EaseInOut drive the sequence by fraction. It only moves forward: with a
// duration of 2 and 0.5 s run, t = 0.5 steps by 0.5, while an earlier fraction is ignored. At t =
// 1 it steps even by zero, so trailing instant children still run.
void Sequence::update(float t) {
    double target = static_cast<double>(t) * duration_;
    if (target > elapsed_ || t >= 1.0f) stepWithLeftover(std::max(0.0, target - elapsed_));
}

// Spawn

Spawn::Spawn(std::vector<FiniteTimeAction*> a) : actions_(std::move(a)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    for (auto* x : actions_) {
        x->retain();
        duration_ = std::max(duration_, x->getDuration());
    }
}
Spawn::~Spawn() {
    for (auto* x : actions_) x->release();
}
Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) { return make<Spawn>(std::move(actions)); }

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    remaining_ = actions_.size();
    elapsed_ = 0;
    for (auto* x : actions_) x->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    // The size check above covers a spawn that was never started, whose finished_ is still empty.
    FiniteTimeAction::stop();
}

double Spawn::stepWithLeftover(double dt) {
    elapsed_ += dt;
    if (remaining_ == 0) return dt;
    double leftover = dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double left = actions_[i]->stepWithLeftover(dt);
        if (!target_) return -1;
        if (left >= 0) {
            finished_[i] = true;
            actions_[i]->stop();
            --remaining_;
            // The child that ends last has the least time left over. Children of 0.2 and 0.5 s
            // given 0.6 leave 0.4 and 0.1, so 0.1 is passed on.
            leftover = std::min(leftover, left);
        }
    }
    return remaining_ == 0 ? leftover : -1;
}

void Spawn::update(float t) {
    double target = static_cast<double>(t) * duration_;
    if (target > elapsed_ || t >= 1.0f) stepWithLeftover(std::max(0.0, target - elapsed_));
}

// Repeat

Repeat::Repeat(FiniteTimeAction* a, unsigned times) : inner_(a), times_(times) {
    inner_->retain();
    duration_ = a->getDuration() * static_cast<float>(times);
}
Repeat::~Repeat() { inner_->release(); }
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? make<Repeat>(action, times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    elapsed_ = 0;
    // With zero repeats the body is never started, and stop() skips it by the same count test.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (count_ < times_) inner_->stop();
    FiniteTimeAction::stop();
}

// A body of 0.5 s repeated three times and given 1.2 finishes two rounds and is 0.2 into the
// third. Restarting between rounds makes relative actions continue from where the last round
// ended.
double Repeat::stepWithLeftover(double dt) {
    elapsed_ += dt;
    double t = dt;
    while (count_ < times_) {
        double left = inner_->stepWithLeftover(t);
        if (!target_) return -1;
        if (left < 0) return -1;
        inner_->stop();
        ++count_;
        if (count_ < times_) inner_->startWithTarget(target_);
        t = left;
    }
    return t;
}

void Repeat::update(float t) {
    double target = static_cast<double>(t) * duration_;
    if (target > elapsed_ || t >= 1.0f) stepWithLeftover(std::max(0.0, target - elapsed_));
}

RepeatForever::RepeatForever(FiniteTimeAction* a) : inner_(a) { inner_->retain(); }
RepeatForever::~RepeatForever() { inner_->release(); }
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return action ? make<RepeatForever>(action) : nullptr;
}

// Derives from Action, not FiniteTimeAction, so it has no duration and cannot be a child of the
// combinations here.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

double RepeatForever::stepWithLeftover(double dt) {
    double t = dt;
    // A zero-length body runs once a frame rather than looping without end.
    for (int guard = 0; guard < 1000; ++guard) {
        double left = inner_->stepWithLeftover(t);
        if (!target_ || left < 0) return -1;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;
        t = left;
        // Nothing is left of this step, so the freshly started body waits for the next one.
        if (t <= 0) break;
    }
    return -1;
}

// Easing

EaseInOut::EaseInOut(FiniteTimeAction* a, float rate) : IntervalAction(a->getDuration()), inner_(a), rate_(rate) {
    inner_->retain();
}
EaseInOut::~EaseInOut() { inner_->release(); }
EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) {
    return action ? make<EaseInOut>(action, rate) : nullptr;
}

void EaseInOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // The inner action must be bound too, because it is driven only through update and most
    // updates do nothing without a target.
    inner_->startWithTarget(target);
}

void EaseInOut::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void EaseInOut::update(float t) {
    float e;
    if (t >= 1.0f)
        e = 1.0f;
    else if (t < 0.5f)
        e = 0.5f * std::pow(2 * t, rate_);
    else
        e = 1.0f - 0.5f * std::pow(2 * (1 - t), rate_);
    inner_->update(e);
}

}  // namespace ov
