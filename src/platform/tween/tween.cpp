/*
 * Plays one animation along position_, a time in seconds that runs across all loops. Advance, Goto
 * and Complete go through EnsureStarted, which runs the starter once to get the applier; ApplyAt
 * then turns the position into a leg's progress, eases it and passes both on. Reaching the end
 * leads to Finish, and playing back to the start leads to Rewound. Callbacks may kill the tween,
 * so active_ is tested again after OnUpdate. Once Drop has cleared active_, nothing here sets it
 * again.
 */
#include "platform/tween/tween.hpp"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/log.hpp"

namespace qe {

namespace {
// Frame times summed in floating point land a hair short of the end; without
// this slack a tween would need an extra, nearly empty frame to complete.
constexpr double kEndSlack = 1e-5;
}  // namespace

TweenPtr Tween::Create(TweenTarget target, float duration, Starter starter) {
    if (!std::isfinite(duration) || duration < 0) {
        LogError("tween: duration " + std::to_string(duration) +
                 " is not a finite non-negative number, using 0");
        duration = 0;
    }
    // Key is private, so outside code has to come through Create. That keeps each tween owned by a
    // shared_ptr, which shared_from_this() in the setters relies on.
    return std::make_shared<Tween>(Key{}, std::move(target), duration, std::move(starter));
}

Tween::Tween(Key, TweenTarget target, float duration, Starter starter)
    : target_(std::move(target)), duration_(duration), starter_(std::move(starter)) {}

TweenPtr Tween::SetEase(Ease e) {
    ease_ = e;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;  // also turns NaN into no delay
    // After the start a new delay is only stored, and takes effect at the next Restart.
    if (!started_) delayLeft_ = delay_;
    return shared_from_this();
}

TweenPtr Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
    // 0 becomes a single loop and any negative count becomes -1, the value Infinite() and
    // FullDuration() build on.
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::OnRewind(Callback fn) {
    onRewind_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

float Tween::FullDuration() const {
    return Infinite() ? -1.0f : duration_ * float(loops_);
}

bool Tween::AtEnd() const {
    return !Infinite() && position_ >= double(FullDuration()) - kEndSlack;
}

// ---- control ----

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) Complete();
    Drop();
}

void Tween::Drop() {
    active_ = false;
    playing_ = false;
}

void Tween::Complete() {
    if (!active_ || !CheckTarget() || completed_) return;
    // A tween still waiting in its delay has no applier yet, so it must start before it can jump
    // to the end.
    if (!EnsureStarted()) return;
    delayLeft_ = 0;
    if (Infinite()) {
        // No last loop to jump to: land on the end value of a forward leg.
        if (applier_) applier_(1.0f, 1.0f);
    } else {
        position_ = FullDuration();
        ApplyAt(position_);
    }
    Call(onUpdate_);
    if (active_) Finish();
}

void Tween::PlayBackwards() {
    if (!active_) return;
    backwards_ = true;
    delayLeft_ = 0;  // the delay only precedes the first forward play
    // Already at the start, so there is nothing to play and OnRewind does not fire.
    if (position_ <= 0) {
        playing_ = false;
        return;
    }
    completed_ = false;
    playing_ = true;
}

void Tween::PlayForward() {
    if (!active_) return;
    backwards_ = false;
    playing_ = !AtEnd();
}

void Tween::Pause() {
    playing_ = false;
}

void Tween::Play() {
    if (!active_) return;
    if (backwards_ ? position_ <= 0 : AtEnd()) return;
    playing_ = true;
}

void Tween::Restart() {
    if (!active_ || !CheckTarget()) return;
    position_ = 0;
    backwards_ = false;
    completed_ = false;
    delayLeft_ = delay_;
    playing_ = true;
    // Before the first start there is no applier and the start values are unread; the next Advance
    // past the delay takes care of both.
    if (started_) ApplyAt(0);
}

void Tween::Goto(float time) {
    if (!active_ || !CheckTarget() || !EnsureStarted()) return;
    delayLeft_ = 0;
    double pos = time > 0 ? double(time) : 0.0;
    const bool reachesEnd = !Infinite() && pos >= double(FullDuration()) - kEndSlack;
    if (reachesEnd) pos = FullDuration();
    position_ = pos;
    const bool wasComplete = completed_;
    // Going to the end of an already completed tween keeps it completed and does not fire
    // OnComplete again. Going anywhere else clears the flag, so the end can be reached anew.
    completed_ = reachesEnd && wasComplete;
    ApplyAt(position_);
    Call(onUpdate_);
    if (reachesEnd && active_ && !wasComplete) Finish();
}

// ---- driven by TweenManager ----

void Tween::Advance(float dt) {
    if (!active_ || !CheckTarget() || !playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.1 s of delay left and a 0.25 s frame, delayLeft_ becomes -0.15 and the tween
        // moves on by 0.15 s.
        dt = -delayLeft_;  // the rest of this frame already counts
        delayLeft_ = 0;
    }
    if (!EnsureStarted()) return;
    if (backwards_) {
        position_ -= dt;
        if (position_ <= kEndSlack) {
            position_ = 0;
            ApplyAt(0);
            Call(onUpdate_);
            if (active_) Rewound();
            return;
        }
    } else {
        position_ += dt;
        if (AtEnd()) {
            position_ = FullDuration();
            ApplyAt(position_);
            Call(onUpdate_);
            if (active_) Finish();
            return;
        }
    }
    ApplyAt(position_);
    Call(onUpdate_);
}

bool Tween::CheckTarget() {
    if (!target_.Lost()) return true;
    Drop();
    return false;
}

bool Tween::EnsureStarted() {
    if (started_) return active_;
    // Set before the starter runs, so a starter that throws is not tried again.
    started_ = true;
    try {
        if (starter_) applier_ = starter_();
    } catch (const std::exception& e) {
        LogError(std::string("tween failed to start: ") + e.what());
        Drop();
    }
    // Releases whatever the starter captured, as it is not needed a second time.
    starter_ = nullptr;
    return active_;
}

void Tween::ApplyAt(double position) {
    if (!applier_ || !active_) return;
    float t = 1.0f;
    bool reversedLeg = false;
    if (duration_ > 0) {
        double loop = std::floor(position / duration_);
        double local = position - loop * duration_;
        // The exact end belongs to the last loop, not to one past it. With three loops of 0.5 s,
        // position 1.2 gives loop 2 and t = 0.4, while 1.5 gives loop 3, which is pulled back to
        // loop 2 with t = 1.
        if (!Infinite() && loop >= loops_) {
            loop = loops_ - 1;
            local = duration_;
        }
        t = float(std::clamp(local / duration_, 0.0, 1.0));
        reversedLeg = std::fmod(loop, 2.0) == 1.0;
    } else if (!Infinite()) {
        // With no duration only the final state counts: two Yoyo loops end on a reversed leg, so t
        // becomes 0, the start value.
        reversedLeg = (loops_ - 1) % 2 == 1;
    }
    if (loopType_ == LoopType::Yoyo && reversedLeg) t = 1.0f - t;
    try {
        applier_(t, Evaluate(ease_, t));
    } catch (const std::exception& e) {
        LogError(std::string("tween setter failed, tween ended: ") + e.what());
        Drop();
    }
}

// The flags are set before the callback so that a Restart inside it can clear completed_ and save
// the tween from being dropped.
void Tween::Finish() {
    playing_ = false;
    completed_ = true;
    Call(onComplete_);
    // OnComplete may have restarted or killed the tween.
    if (autoKill_ && completed_) Drop();
}

void Tween::Rewound() {
    playing_ = false;
    Call(onRewind_);
}

void Tween::Call(const Callback& fn) {
    if (!fn || !active_ || target_.Lost()) return;
    Callback copy = fn;  // the callback may replace itself
    try {
        copy();
    } catch (const std::exception& e) {
        // A failing callback is only logged and the tween carries on, whereas a failing applier
        // ends it.
        LogError(std::string("tween callback failed: ") + e.what());
    }
}

}  // namespace qe
