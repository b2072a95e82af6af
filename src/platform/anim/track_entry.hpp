#pragma once
#include <string>

#include "platform/anim/animation.hpp"
#include "platform/core/event.hpp"

namespace qe {

// One animation playing, or queued, on a track of an AnimationState. The
// state owns it; the pointer stays valid until the next AnimationState::Update
// after the entry ended (so handlers may keep using it while its events run).
class TrackEntry {
  public:
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }
    bool loop = false;
    float timeScale = 1;

    // Seconds this entry has played (scaled), from 0 when it started.
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t < 0 ? 0 : t; }
    // Time inside the animation: wrapped when looping, held at the end when not.
    float AnimationTime() const;
    // For a queued entry: seconds after its predecessor's end (or, on an empty
    // track, after it was added) at which it starts.
    float delay() const { return delay_; }
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    // Completed loops (a non-looping entry counts 1 once it reached its end).
    int completedLoops() const { return loops_; }
    TrackEntry* next() const { return next_; }

    Event<TrackEntry*> onStart;
    Event<TrackEntry*> onComplete;
    Event<TrackEntry*> onEnd;
    Event<TrackEntry*, const AnimationEvent&> onEvent;

  private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    float trackTime_ = 0;
    float delay_ = 0;
    float startAt_ = 0;  // predecessor's track time at which this one starts
    int loops_ = 0;
    bool started_ = false;
    bool ended_ = false;
    TrackEntry* next_ = nullptr;
};

}  // namespace qe
