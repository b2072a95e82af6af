#pragma once
#include <functional>
#include <memory>

#include "platform/tween/ease.hpp"
#include "platform/tween/tween_target.hpp"

namespace qe {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

// One running animation of a value over time. Built by the Tweens functions and
// advanced by TweenManager; setters chain (`Tweens::Move(...)->SetEase(...)->OnComplete(...)`).
// Times are in seconds; Elapsed() and Goto() count across loops, without the delay.
class Tween final : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;
    // Sets the target for the leg's raw progress t and its eased progress e (both 0..1 at the ends).
    using Applier = std::function<void(float t, float e)>;
    // Reads the start values from the target when the tween starts and returns the applier.
    using Starter = std::function<Applier()>;

    static TweenPtr Create(TweenTarget target, float duration, Starter starter);

    TweenPtr SetEase(Ease e);
    TweenPtr SetDelay(float seconds);
    // Runs on unscaled time, so it keeps going while the game is paused (timeScale 0).
    TweenPtr SetUnscaled(bool unscaled);
    // count -1 loops forever; Yoyo plays every second loop backwards, its ease mirrored in time.
    TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);
    TweenPtr OnComplete(Callback fn);
    // Called when a backwards play reaches the start.
    TweenPtr OnRewind(Callback fn);
    TweenPtr OnUpdate(Callback fn);
    // On by default: a completed tween is removed. Off keeps it for PlayBackwards / Restart.
    TweenPtr SetAutoKill(bool autoKill);

    // Ends the tween; with complete, it first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete (an endless loop lands on its end value).
    void Complete();
    void PlayBackwards();
    void PlayForward();
    void Pause();
    void Play();
    // Back to the start values, then plays forward again after the delay.
    void Restart();
    // Jumps to a time (across loops) and applies it, firing OnUpdate; reaching the
    // end completes. The play state (playing, paused, direction) is kept.
    void Goto(float time);

    // False as soon as the target is destroyed, even before the next tween update.
    bool IsActive() const { return active_ && !target_.Lost(); }
    bool IsPlaying() const { return IsActive() && playing_; }
    bool IsBackwards() const { return backwards_; }
    bool IsComplete() const { return completed_; }
    float Elapsed() const { return float(position_); }
    float Duration() const { return duration_; }
    // Duration of all loops; negative when it loops forever.
    float FullDuration() const;
    float Delay() const { return delay_; }
    Ease ease() const { return ease_; }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool IsUnscaled() const { return unscaled_; }
    const TweenTarget& target() const { return target_; }

  private:
    struct Key {};

  public:
    Tween(Key, TweenTarget target, float duration, Starter starter);

  private:
    friend class TweenManager;
    void Advance(float dt);
    // Ends without touching the target or calling back.
    void Drop();
    bool CheckTarget();
    bool EnsureStarted();
    void ApplyAt(double position);
    void Finish();
    void Rewound();
    bool Infinite() const { return loops_ < 0; }
    bool AtEnd() const;
    void Call(const Callback& fn);

    TweenTarget target_;
    float duration_ = 0;
    Starter starter_;
    Applier applier_;
    Ease ease_ = Ease::OutQuad;
    float delay_ = 0;
    float delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;
    Callback onComplete_, onRewind_, onUpdate_;

    double position_ = 0;  // across loops
    bool active_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace qe

QE_ENUM_NAMES(qe::LoopType, "Restart", "Yoyo");
