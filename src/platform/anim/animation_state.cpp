/*
 * Keeps the current and queued entries of each track, moves their time forward and poses the
 * skeleton. Update() advances and swaps entries; Apply() then resets what ended entries had keyed
 * and writes the current poses in track order. Changes of state only add records to pending_, and
 * Drain() raises them once the tracks are consistent. Entries that end or are dropped move from
 * live_ to retired_, which keeps pointers to them valid until the next Update() made outside a
 * handler.
 */
#include "platform/anim/animation_state.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton.hpp"
#include "platform/core/log.hpp"

namespace qe {

namespace {

const Animation& EmptyAnimation() {
    // Has no timelines and zero duration, so it poses nothing and completes on its first
    // Advance(). Being static, it can be pointed to by entries and toReset_ without belonging to
    // any skeleton data.
    static const Animation empty = [] {
        Animation a;
        a.name = "<empty>";
        return a;
    }();
    return empty;
}

// A tiny looping animation under a long frame would otherwise raise thousands
// of completions; past this many loops in one update the rest are skipped.
constexpr int kMaxLoopsPerUpdate = 1000;

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::Track* AnimationState::TrackAt(int index, const char* what) {
    if (index < 0 || index >= kMaxTracks) {
        LogError(std::string("animation state: ") + what + " on track " + std::to_string(index) +
                 ", tracks are 0.." + std::to_string(kMaxTracks - 1));
        return nullptr;
    }
    // Growing the vector may move the tracks, so a Track pointer or reference must not be used
    // after another call that can reach this.
    if (index >= int(tracks_.size())) tracks_.resize(size_t(index) + 1);
    return &tracks_[size_t(index)];
}

const Animation* AnimationState::Find(const std::string& name) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a)
        LogError("skeleton " + (data_ ? data_->name : std::string("(none)")) + ": unknown animation \"" +
                 name + "\"");
    return a;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation& anim, bool loop) {
    auto e = std::make_unique<TrackEntry>();
    e->animation_ = &anim;
    e->track_ = track;
    e->loop = loop;
    live_.push_back(std::move(e));
    return live_.back().get();
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const Animation* a = Find(name);
    return a ? Set(track, *a, loop) : nullptr;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track) {
    return Set(track, EmptyAnimation(), false);
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* a = Find(name);
    return a ? Add(track, *a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float delay) {
    return Add(track, EmptyAnimation(), false, delay);
}

TrackEntry* AnimationState::Set(int track, const Animation& anim, bool loop) {
    Track* t = TrackAt(track, "SetAnimation");
    if (!t) return nullptr;
    // The queue goes before the current entry ends, because DropQueue() clears next_ through
    // t.current, which End() sets to null.
    DropQueue(*t);
    if (t->current) End(*t);
    TrackEntry* e = NewEntry(track, anim, loop);
    Start(*t, *e);
    // Drain() comes last: a handler may open a higher track and resize tracks_, leaving t
    // dangling.
    Drain();
    return e;
}

TrackEntry* AnimationState::Add(int track, const Animation& anim, bool loop, float delay) {
    Track* t = TrackAt(track, "AddAnimation");
    if (!t) return nullptr;
    TrackEntry* e = NewEntry(track, anim, loop);
    e->delay_ = delay;
    // With nothing to follow, the delay is counted from now in idle; without a delay the entry
    // starts at once.
    if (!t->current && t->queue.empty()) {
        if (delay <= 0) {
            Start(*t, *e);
            Drain();
            return e;
        }
        t->idle = 0;
    }
    t->queue.push_back(e);
    // Only the front entry gets a start time. Those behind it are scheduled when the entry before
    // them starts.
    if (t->queue.size() == 1) ScheduleFront(*t);
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= int(tracks_.size())) return;
    Track& t = tracks_[size_t(track)];
    DropQueue(t);
    if (t.current) End(t);
    t.idle = 0;
    Drain();
}

void AnimationState::ClearTracks() {
    for (auto& t : tracks_) {
        DropQueue(t);
        if (t.current) End(t);
        t.idle = 0;
    }
    Drain();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= int(tracks_.size())) return nullptr;
    return tracks_[size_t(track)].current;
}

void AnimationState::Start(Track& t, TrackEntry& e) {
    t.current = &e;
    t.idle = 0;
    e.started_ = true;
    pending_.push_back({Kind::Start, &e, nullptr});
    ScheduleFront(t);
}

void AnimationState::End(Track& t) {
    TrackEntry* e = t.current;
    t.current = nullptr;
    e->ended_ = true;
    pending_.push_back({Kind::End, e, nullptr});
    // The pose is not reset here, as no skeleton is at hand; the next accepted Apply() does it.
    // One reset per animation is enough, however many of its entries ended.
    if (std::find(toReset_.begin(), toReset_.end(), e->animation_) == toReset_.end())
        toReset_.push_back(e->animation_);
    Retire(*e);
}

void AnimationState::DropQueue(Track& t) {
    for (TrackEntry* q : t.queue) {
        q->ended_ = true;
        Retire(*q);
    }
    t.queue.clear();
    if (t.current) t.current->next_ = nullptr;
}

void AnimationState::Retire(TrackEntry& e) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& p) { return p.get() == &e; });
    if (it == live_.end()) return;
    // Only ownership moves, so the raw pointers already in pending_ stay good.
    retired_.push_back(std::move(*it));
    live_.erase(it);
}

// Works out when the first queued entry follows the current one: at the end of
// the current (its loop in progress, when looping) plus the queued delay.
void AnimationState::ScheduleFront(Track& t) {
    if (!t.current) return;
    t.current->next_ = t.queue.empty() ? nullptr : t.queue.front();
    if (t.queue.empty()) return;
    TrackEntry& c = *t.current;
    float d = c.animation_->duration;
    float end = d <= 0 ? c.trackTime_ : c.loop ? d * float(c.loops_ + 1) : d;
    // The time is on the current entry's clock. A 2 s loop that has completed once ends its
    // present pass at 4 s, so a delay of 0.5 gives 4.5; a negative delay cuts in before the end.
    t.queue.front()->startAt_ = end + t.queue.front()->delay_;
}

void AnimationState::Advance(TrackEntry& e, float step) {
    const Animation& a = *e.animation_;
    const float from = e.trackTime_;
    // Negative steps count as zero, so track time does not run backwards and events are not raised
    // twice.
    const float to = from + std::max(step, 0.0f);
    e.trackTime_ = to;
    const float d = a.duration;

    // A looping animation of zero length is handled here too, since the pass arithmetic below
    // divides by d; it completes once.
    if (d <= 0 || !e.loop) {
        // Events before the end fire as time passes them; those at the very end
        // fire together with the completion.
        bool completing = e.loops_ == 0 && to >= d;
        // The interval includes its start and excludes its end, so an event on the border of two
        // updates fires in the second one only.
        for (auto& ev : a.events) {
            bool atEnd = ev.time >= d;
            if ((!atEnd && from <= ev.time && ev.time < to) || (atEnd && completing))
                pending_.push_back({Kind::Event, &e, &ev});
        }
        if (completing) {
            e.loops_ = 1;
            pending_.push_back({Kind::Complete, &e, nullptr});
        }
        return;
    }

    // Looping: walk the passes this step touches, events of a pass before its completion.
    int k = std::max(0, int(std::floor(from / d)) - 1);
    // Starts one pass early to catch an event keyed at the very end of a pass, whose time equals
    // the start of the next; the tests on from and loops_ keep out what was already raised. With d
    // = 1, from = 0.8 and to = 2.3, it visits passes 0, 1 and 2 and raises two completions.
    for (int guard = 0; float(k) * d < to; ++k, ++guard) {
        if (guard >= kMaxLoopsPerUpdate) {
            // The loop count still catches up, because ScheduleFront() derives the end of the
            // present pass from it.
            e.loops_ = std::max(e.loops_, int(std::floor(to / d)));
            break;
        }
        const float base = float(k) * d;
        for (auto& ev : a.events) {
            float at = base + ev.time;
            if (from <= at && at < to) pending_.push_back({Kind::Event, &e, &ev});
        }
        if (float(k + 1) * d <= to && e.loops_ < k + 1) {
            e.loops_ = k + 1;
            pending_.push_back({Kind::Complete, &e, nullptr});
        }
    }
}

void AnimationState::Update(float dt) {
    // An Update() called from a handler must not free retired entries, as the outer Drain() may
    // still hold pointers to them.
    if (!draining_) retired_.clear();
    const float delta = std::max(dt, 0.0f) * timeScale;
    for (auto& t : tracks_) {
        if (!t.current) {
            if (t.queue.empty()) continue;
            t.idle += delta;
            TrackEntry* first = t.queue.front();
            if (t.idle < first->delay_) continue;
            // Time past the delay goes to the new entry: with a delay of 0.5 and idle going from
            // 0.4 to 0.6, it starts 0.1 in.
            float over = std::min(t.idle - first->delay_, delta);
            t.queue.pop_front();
            Start(t, *first);
            Advance(*first, over * first->timeScale);
        } else {
            Advance(*t.current, delta * t.current->timeScale);
        }
        // Queued entries whose time has come take over, carrying the overshoot.
        while (t.current && !t.queue.empty() && t.current->trackTime_ >= t.queue.front()->startAt_) {
            // An entry queued long after a one-shot finished has a start time far in the past. The
            // cap at this update's delta keeps it from skipping its opening.
            float over = std::min(t.current->trackTime_ - t.queue.front()->startAt_, delta);
            TrackEntry* next = t.queue.front();
            // Popped before Start(), which schedules whatever is then at the front of the queue.
            t.queue.pop_front();
            End(t);
            Start(t, *next);
            Advance(*next, over * next->timeScale);
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Timelines address bones and slots by index, so they fit only a skeleton built from the same
    // data.
    if (skeleton.dataPtr() != data_) {
        if (!warnedSkeleton_)
            LogError("animation state of skeleton " + (data_ ? data_->name : std::string("(none)")) +
                     " applied to a skeleton of other data (" + skeleton.data().name + "), ignored");
        warnedSkeleton_ = true;
        return;
    }
    // Resets run before any track is applied, so animations still playing can write over the setup
    // values.
    for (const Animation* a : toReset_) a->ResetKeyed(skeleton);
    toReset_.clear();
    for (auto& t : tracks_)
        if (t.current) t.current->animation_->Apply(skeleton, t.current->AnimationTime());
}

void AnimationState::Drain() {
    if (draining_) return;  // the outer round raises what handlers queue
    draining_ = true;
    // The destructor also clears the queue and flag if a handler throws; otherwise later calls
    // would return early and raise nothing.
    struct Guard {
        AnimationState& s;
        ~Guard() {
            s.pending_.clear();
            s.draining_ = false;
        }
    } guard{*this};
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because a handler may queue more records and reallocate pending_; the loop
        // rereads the size to reach them.
        Pending p = pending_[i];
        TrackEntry* e = p.entry;
        switch (p.kind) {
            case Kind::Start:
                e->onStart.Invoke(e);
                onStart.Invoke(e);
                break;
            case Kind::Complete:
                e->onComplete.Invoke(e);
                onComplete.Invoke(e);
                break;
            case Kind::End:
                e->onEnd.Invoke(e);
                onEnd.Invoke(e);
                break;
            case Kind::Event:
                e->onEvent.Invoke(e, *p.event);
                onEvent.Invoke(e, *p.event);
                break;
        }
    }
}

}  // namespace qe
