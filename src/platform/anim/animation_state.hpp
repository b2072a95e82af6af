#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/skeleton_data.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/event.hpp"

namespace qe {

class Skeleton;

// Plays animations on numbered tracks; higher tracks are applied over lower
// ones. There is no cross-fading: a new animation takes over at once, and what
// the previous one keyed returns to the setup pose unless the new one keys it.
//
// Events are raised after the state has settled (at the end of Update, or of
// SetAnimation and friends), entry listeners first, then the state-wide ones.
// Handlers may change tracks; what they cause is raised in the same round.
// Order for one entry: start, events, complete (each loop), end.
class AnimationState {
  public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData* data() const { return data_.get(); }

    // Replaces what plays on the track (queued entries are dropped). Unknown
    // name: logs, leaves the track alone and returns null.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the last entry of the track: it starts `delay` seconds after
    // that entry reaches its end (the end of the loop in progress when it loops),
    // or `delay` seconds from now when the track is empty.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    // An empty animation returns what the track keyed to the setup pose.
    TrackEntry* SetEmptyAnimation(int track);
    TrackEntry* AddEmptyAnimation(int track, float delay);
    // Ends the current entry (end event) and drops queued ones silently.
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;

    void Update(float dt);
    void Apply(Skeleton& skeleton);

    float timeScale = 1;
    bool raisingEvents() const { return draining_; }

    Event<TrackEntry*> onStart;
    Event<TrackEntry*> onComplete;
    Event<TrackEntry*> onEnd;
    Event<TrackEntry*, const AnimationEvent&> onEvent;

  private:
    struct Track {
        TrackEntry* current = nullptr;
        std::deque<TrackEntry*> queue;
        float idle = 0;  // time waited on an empty track for the first queued entry
    };
    enum class Kind { Start, Complete, End, Event };
    struct Pending {
        Kind kind;
        TrackEntry* entry;
        const AnimationEvent* event;
    };

    Track* TrackAt(int index, const char* what);
    const Animation* Find(const std::string& name);
    TrackEntry* NewEntry(int track, const Animation& anim, bool loop);
    TrackEntry* Set(int track, const Animation& anim, bool loop);
    TrackEntry* Add(int track, const Animation& anim, bool loop, float delay);
    void Start(Track& t, TrackEntry& e);
    void End(Track& t);
    void DropQueue(Track& t);
    void Retire(TrackEntry& e);
    void ScheduleFront(Track& t);
    void Advance(TrackEntry& e, float step);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> live_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;
    std::vector<const Animation*> toReset_;
    std::vector<Pending> pending_;
    bool draining_ = false;
    bool warnedSkeleton_ = false;
};

}  // namespace qe
