/*
 * Owns the game objects and carries their components from Awake through OnEnable, Start and the
 * per-frame hooks to OnDisable and OnDestroy. Step runs the phases in a fixed order, and later
 * phases rely on what earlier ones did. RefreshComponent decides whether a component should be on,
 * and SetEnableState records the answer in enabledObjects_, the id-ordered list that the per-frame
 * walks use. Destroying an object runs its callbacks and marks it, while its memory stays until
 * Compact, so code still holding the pointer in that phase can read it. Sequences and scheduled
 * calls belong to a component and end with it.
 */
#include "platform/core/world.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"

namespace qe {

World& World::Get() {
    static World world;
    return world;
}

// The returned pointer is owned by objects_. Ids rise by one per object and objects are appended,
// so objects_ is in id order, the same order enabledObjects_ keeps.
GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->id_ = nextId_++;
    raw->sceneIndex_ = sceneIndex_;
    objects_.push_back(std::move(go));
    if (parent) raw->transform_.SetParent(parent, false);
    if (awakeBatch_ > 0) batchObjects_.push_back(raw);
    return raw;
}

// owner_ must be set before RefreshComponent, which reads it. During a batch nothing wakes here:
// the object is noted once, so that EndAwakeBatch refreshes its components when the batch closes.
void World::AttachComponent(GameObject& go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = &go;
    go.components_.push_back(std::move(c));
    if (awakeBatch_ > 0) {
        if (std::find(batchObjects_.begin(), batchObjects_.end(), &go) == batchObjects_.end())
            batchObjects_.push_back(&go);
        return;
    }
    RefreshComponent(*raw, go.activeInHierarchy());
}

// Brings enableState_ in line with the object's activity and the component's own flags, waking it
// first if needed. Calling it again without a change does nothing, because the wanted state then
// equals the current one.
void World::RefreshComponent(Component& c, bool objectActive) {
    // A component queued for destruction is let through while it is still enabled, so that it gets
    // its OnDisable. Once off, it can't be turned on again.
    if (c.destroyed_ || (c.destroyQueued_ && !c.enableState_)) return;
    if (awakeBatch_ > 0 && !c.awoken_) {
        // Still being built: it wakes when the batch ends.
        if (std::find(batchObjects_.begin(), batchObjects_.end(), c.owner_) == batchObjects_.end())
            batchObjects_.push_back(c.owner_);
        return;
    }
    if (objectActive && !c.awoken_) {
        // Set before the call, so that a refresh triggered from inside Awake doesn't wake the
        // component a second time.
        c.awoken_ = true;
        c.Awake();
        objectActive = c.owner_->activeInHierarchy();  // Awake may deactivate its own object
    }
    bool should = objectActive && c.enabled_ && c.awoken_ && !c.destroyed_ && !c.destroyQueued_;
    if (should == c.enableState_) return;
    // The state flips before the callback runs. OnEnable can therefore start sequences, which
    // StartSequence refuses on a disabled component, and OnDisable can't.
    SetEnableState(c, should);
    if (should) {
        c.OnEnable();
    } else {
        StopAllSequences(c);
        c.OnDisable();
    }
}

// Counts enabled components per object. The object enters enabledObjects_ when the count goes from
// 0 to 1 and leaves when it returns to 0; changes in between leave the list alone. Each change of
// the list raises enabledVersion_, which tells a walk in progress that its index may have shifted.
void World::SetEnableState(Component& c, bool on) {
    if (c.enableState_ == on) return;
    c.enableState_ = on;
    GameObject& go = *c.owner_;
    go.enabledComponents_ += on ? 1 : -1;
    if (on && go.enabledComponents_ == 1) {
        enabledObjects_.insert(enabledObjects_.begin() + std::ptrdiff_t(EnabledIndexAfter(go.id_)), &go);
        ++enabledVersion_;
    } else if (!on && go.enabledComponents_ == 0) {
        std::erase(enabledObjects_, &go);
        ++enabledVersion_;
    }
}

// Returns the index of the first listed object with a greater id. With ids 2, 5, 9 and id 5 the
// answer is 2; if 5 has just been removed, leaving 2, 9, it is 1, which is still object 9. That
// lets a walk go on even after its current object left the list.
size_t World::EnabledIndexAfter(uint64_t id) const {
    auto it = std::upper_bound(enabledObjects_.begin(), enabledObjects_.end(), id,
                               [](uint64_t v, const GameObject* go) { return v < go->id_; });
    return size_t(it - enabledObjects_.begin());
}

void World::RefreshActiveState(GameObject& root) {
    if (root.destroyed_) return;
    bool active = root.activeInHierarchy();
    // Indexed on purpose: a callback may add components, and growing the vector would break an
    // iterator.
    for (size_t i = 0; i < root.components_.size(); ++i) RefreshComponent(*root.components_[i], active);
    // Copy: handlers may re-parent children.
    auto children = root.transform_.children();
    for (Transform* ch : children) RefreshActiveState(ch->gameObject());
}

void World::BeginAwakeBatch() {
    ++awakeBatch_;
}

void World::EndAwakeBatch() {
    // Batches nest, so just the outermost end wakes anything. An end without a begin is ignored.
    if (awakeBatch_ == 0 || --awakeBatch_ > 0) return;
    // The list is taken out before any callback runs, since a callback may open a batch of its own
    // and add to batchObjects_ while this loop is going.
    auto batch = std::move(batchObjects_);
    batchObjects_.clear();
    for (GameObject* go : batch) {
        if (go->destroyed_) continue;
        bool active = go->activeInHierarchy();
        for (size_t i = 0; i < go->components_.size(); ++i) RefreshComponent(*go->components_[i], active);
    }
}

// ---- frame ----

void World::Step(float unscaledDelta) {
    // Time advances before anything else because the phases below read it.
    Time::BeginFrame(unscaledDelta);
    Clock::Tick(Time::unscaledDeltaTime());
    for (auto* s : systems_) s->BeginFrame();
    RunStarts();
    RunFixedSteps();
    // A second pass, because a component enabled during the fixed steps hasn't had its Start yet
    // and RunUpdate skips components that haven't started.
    RunStarts();
    RunUpdate();
    RunSequences(false);
    RunInvokes();
    for (auto* s : systems_) s->Update();
    RunLateUpdate();
    RunSequences(true);
    // Destruction comes after the end-of-frame sequences, so those still find objects queued
    // earlier in the frame, and before scene loads.
    ProcessDestroys();
    SceneManager::ProcessPending();
    for (auto* s : systems_) s->EndOfFrame();
}

void World::RunStarts() {
    ForEachEnabledComponent([](Component* c) {
        if (c->enableState_ && !c->started_) {
            // Set before the call, so that Start isn't run twice if it leads back here.
            c->started_ = true;
            c->Start();
        }
    });
}

namespace {
// Game time not yet used up by fixed steps, carried from frame to frame and cleared by Reset.
double gFixedAccumulator = 0;
}  // namespace

void World::RunFixedSteps() {
    const float dt = Time::fixedDeltaTime();
    constexpr int kMax = Time::kMaxFixedStepsPerFrame;
    // Suppose dt is 0.02 and kMax 5. A carry of 0.01 plus a frame of 0.15 is 0.16, past the limit
    // of 0.12, so the frame shrinks to 0.09 and the accumulator becomes 0.10, exactly five steps.
    // A total of 0.11 stays under the limit: five steps run and 0.01 is carried over.
    if (dt > 0 && gFixedAccumulator + Time::deltaTime() + 1e-9 >= double(kMax + 1) * dt) {
        // More catch-up than a frame may do: this frame's game time shrinks to
        // exactly the steps it runs, and nothing is owed to the next frames.
        Time::SlowFrame(float(double(kMax) * dt - gFixedAccumulator));
        gFixedAccumulator = double(kMax) * dt;
    } else {
        gFixedAccumulator += Time::deltaTime();
    }
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the accumulator a hair short of dt.
    // That can push it just below zero, which the clamp after the loop undoes.
    while (gFixedAccumulator + 1e-9 >= dt && steps < kMax) {
        gFixedAccumulator -= dt;
        ++steps;
        Time::BeginFixedStep();
        ForEachEnabledComponent([](Component* c) {
            if (c->enableState_ && c->started_) c->FixedUpdate();
        });
        for (auto* s : systems_) s->FixedStep(dt);
        Time::EndFixedStep();
    }
    if (gFixedAccumulator < 0) gFixedAccumulator = 0;
}

void World::RunUpdate() {
    ForEachEnabledComponent([](Component* c) {
        if (c->enableState_ && c->started_) c->Update();
    });
}

void World::RunLateUpdate() {
    ForEachEnabledComponent([](Component* c) {
        if (c->enableState_ && c->started_) c->LateUpdate();
    });
}

// ---- sequences ----

bool World::Ready(const SequenceState& s, bool endOfFrame) const {
    const SequenceWait& w = s.handle.promise().wait;
    using K = SequenceWait::Kind;
    // Each pass serves its own kind of wait: the end-of-frame pass resumes EndOfFrame waits, the
    // ordinary pass the others.
    if (w.kind == K::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    if (Time::frameCount() <= w.frame) return false;  // every wait lasts at least to the next frame
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
            return true;
        case K::Seconds:
            return Time::time() >= w.until - 1e-9;
        case K::UnscaledSeconds:
            return Time::unscaledTime() >= w.until - 1e-9;
        case K::Until:
            // A missing condition, operation or child counts as finished, so the sequence goes on
            // instead of hanging.
            return !w.cond || w.cond();
        case K::Async:
            return !w.op || w.op->isDone();
        case K::Child:
            return !w.child || w.child->done || w.child->cancelled;
        case K::EndOfFrame:
            return false;
    }
    return true;
}

// Runs a sequence up to its next wait. resuming_ tells StartChildSequence which component is the
// owner; the previous value is put back because one sequence may start another while it runs.
void World::Resume(Component& owner, const std::shared_ptr<SequenceState>& s) {
    if (!s->handle || s->done || s->cancelled) return;
    Component* prev = resuming_;
    resuming_ = &owner;
    // A coroutine must not be destroyed while it executes. StopAllSequences sees this flag and
    // merely marks the sequence cancelled; the last line here destroys it once control is back.
    s->running = true;
    try {
        s->handle.resume();
    } catch (...) {
        LogError("sequence threw");
    }
    s->running = false;
    resuming_ = prev;
    if (s->cancelled || !s->handle || s->handle.done()) s->Destroy();
}

SequenceHandle World::StartSequence(Component& owner, Sequence seq) {
    if (!seq) return {};
    if (!owner.enableState_) {
        LogError("sequence not started: component is inactive or disabled");
        return {};
    }
    auto st = std::make_shared<SequenceState>();
    st->handle = seq.Release();
    // Listed before it first runs, so that a sequence which disables its own component is found
    // and cancelled. It runs up to its first wait before the handle is returned, and one that
    // finishes at once is taken off again.
    owner.sequences_.push_back(st);
    SequenceHandle h(st);
    Resume(owner, st);
    if (st->done) std::erase(owner.sequences_, st);
    return h;
}

// Works just from within a running sequence and gives the child to the same component, so
// disabling that component stops parent and child together. The child runs to its first wait right
// here; a parent waiting on it goes on when it is done or cancelled.
std::shared_ptr<SequenceState> World::StartChildSequence(Sequence seq) {
    // A sequence whose component was disabled while it ran starts nothing more.
    if (!resuming_ || !seq || !resuming_->enableState_) return nullptr;
    Component& owner = *resuming_;
    auto st = std::make_shared<SequenceState>();
    st->handle = seq.Release();
    owner.sequences_.push_back(st);
    Resume(owner, st);
    return st;
}

void World::StopAllSequences(Component& owner) {
    // Taken out first, because destroying a coroutine runs the destructors of its locals, which
    // could reach this list again.
    auto list = std::move(owner.sequences_);
    owner.sequences_.clear();
    for (auto& s : list) {
        s->cancelled = true;
        if (!s->running) s->Destroy();
    }
}

// Sequences run only on enabled components: disabling one stops them.
void World::RunSequences(bool endOfFrame) {
    ForEachEnabledComponent([&](Component* c) {
        if (c->sequences_.empty()) return;
        // A resumed sequence may start or stop others on this component and so change the list.
        // Those started now aren't in the copy and wait for a later pass; those stopped are caught
        // by the flags.
        auto copy = c->sequences_;
        for (auto& s : copy)
            if (!s->done && !s->cancelled && Ready(*s, endOfFrame)) Resume(*c, s);
        std::erase_if(c->sequences_, [](const auto& s) { return s->done || s->cancelled; });
    });
}

// ---- scheduled calls ----

void World::Schedule(Component& owner, const std::string& name, float delay, float rate,
                     std::function<void()> fn) {
    // A negative delay counts as zero. The weak life handle lets RunInvokes notice that the owner
    // is gone without keeping it alive.
    scheduled_.push_back(
        {&owner, owner.Life(), name, Time::time() + std::max(0.0f, delay), rate, std::move(fn)});
}

// Marks entries instead of erasing them, since a scheduled call may cancel others while RunInvokes
// is walking the vector. A null name cancels every call of the owner.
void World::CancelScheduled(const Component& owner, const std::string* name) {
    for (auto& s : scheduled_)
        if (s.owner == &owner && (!name || s.name == *name)) s.cancelled = true;
}

bool World::IsScheduled(const Component& owner, const std::string* name) const {
    for (auto& s : scheduled_)
        if (!s.cancelled && s.owner == &owner && !s.life.expired() && (!name || s.name == *name)) return true;
    return false;
}

void World::RunInvokes() {
    // Calls added during the loop lie beyond this count and wait for the next pass, even with zero
    // delay. The second bound covers a call that shrinks the list, as Reset does.
    const size_t n = scheduled_.size();
    for (size_t i = 0; i < n && i < scheduled_.size(); ++i) {
        auto& s = scheduled_[i];
        // The life check must come before owner is followed, because the component may already be
        // freed.
        if (s.cancelled || s.life.expired() || s.owner->destroyed_) {
            s.cancelled = true;
            continue;
        }
        if (Time::time() + 1e-9 < s.at) continue;
        auto fn = s.fn;  // the call may schedule more and move the vector
        if (s.rate >= 0) {
            // The next time is counted from the planned one, not from now, so repeats don't drift:
            // due at 1.0 with rate 0.5 but run at 1.2, the call is next due at 1.5. A rate of 0
            // still moves on by 0.0001, and an entry runs at most once per pass. This is done
            // before fn, after which s may no longer be valid.
            s.at += std::max(s.rate, 1e-4f);
        } else {
            s.cancelled = true;
        }
        if (fn) {
            try {
                fn();
            } catch (const std::exception& e) {
                LogError(std::string("scheduled call failed: ") + e.what());
            }
        }
    }
    std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.cancelled || s.life.expired(); });
}

// ---- destruction ----

void World::QueueDestroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    // An object with a delay isn't flagged yet and goes on as usual until it is due.
    if (delay <= 0) obj->destroyQueued_ = true;
    pendingDestroy_.push_back({Ref<GameObject>(obj), {}, Time::time() + std::max(0.0f, delay)});
}

void World::QueueDestroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    pendingDestroy_.push_back({{}, Ref<Component>(c), Time::time() + std::max(0.0f, delay)});
}

void World::ProcessDestroys() {
    if (pendingDestroy_.empty()) {
        if (needsCompact_) Compact();
        return;
    }
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_) (Time::time() + 1e-9 >= p.at ? due : later).push_back(p);
    // Replaced before any callback runs, so whatever OnDisable or OnDestroy queues lands in the
    // new list and waits for the next pass.
    pendingDestroy_ = std::move(later);
    for (auto& p : due) {
        if (GameObject* go = p.obj.Get()) DestroyNow(go);
        if (Component* c = p.comp.Get()) {
            GameObject& go = c->gameObject();
            // With the flag set, the refresh switches the component off, which lowers the object's
            // enabled count and calls OnDisable before OnDestroy. Unlike an object, the component
            // is freed a few lines down, so c must not be used after that.
            c->destroyQueued_ = true;
            RefreshComponent(*c, go.activeInHierarchy());
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->life_.reset();
            CancelScheduled(*c, nullptr);
            std::erase_if(go.components_, [c](const auto& u) { return u.get() == c; });
        }
    }
    Compact();
}

// First teardown pass: the whole tree is switched off, parents before children, before any
// OnDestroy runs. The queued flags keep a callback from enabling something again.
void World::DisableForTeardown(GameObject& go) {
    go.destroyQueued_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        c.destroyQueued_ = true;
        if (c.enableState_) {
            SetEnableState(c, false);
            StopAllSequences(c);
            c.OnDisable();
        }
    }
    auto children = go.transform_.children();
    for (Transform* ch : children) DisableForTeardown(ch->gameObject());
}

// Second pass, children before parents. A component that never woke gets no OnDestroy but is
// marked all the same.
void World::DestroyComponentsForTeardown(GameObject& go) {
    auto children = go.transform_.children();
    for (Transform* ch : children) DestroyComponentsForTeardown(ch->gameObject());
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (c.awoken_) c.OnDestroy();
        c.destroyed_ = true;
        StopAllSequences(c);
        c.life_.reset();
    }
}

void World::MarkDestroyed(GameObject& go) {
    auto children = go.transform_.children();
    for (Transform* ch : children) MarkDestroyed(ch->gameObject());
    go.destroyed_ = true;
    go.life_.reset();
    needsCompact_ = true;
}

void World::DestroyNow(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    DisableForTeardown(*obj);
    DestroyComponentsForTeardown(*obj);
    // Detached after the callbacks, so they still see the object in its place in the hierarchy.
    // The children stay attached and are marked along with it.
    obj->transform_.DetachFromParent();
    MarkDestroyed(*obj);
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Detach the children lists first so no destructor walks a freed parent.
    std::vector<std::unique_ptr<GameObject>> dead;
    std::vector<std::unique_ptr<GameObject>> alive;
    alive.reserve(objects_.size());
    // Splitting keeps the relative order, so objects_ stays sorted by id.
    for (auto& o : objects_) (o->destroyed_ ? dead : alive).push_back(std::move(o));
    objects_ = std::move(alive);
    for (auto& d : dead) {
        // A freed object must not stay in enabledObjects_, where the next walk would follow a
        // dangling pointer.
        if (d->enabledComponents_ > 0) {
            std::erase(enabledObjects_, d.get());
            ++enabledVersion_;
        }
        d->transform_.parent_ = nullptr;
        d->transform_.children_.clear();
    }
    dead.clear();
}

// Moved to the root because UnloadSceneObjects looks at keep_ on roots alone; a kept child would
// go down with its parent.
void World::KeepAcrossLoads(GameObject* obj) {
    if (!obj) return;
    if (obj->transform_.parent()) obj->transform_.SetParent(nullptr, true);
    obj->keep_ = true;
}

void World::UnloadSceneObjects() {
    // Gathered first, since teardown callbacks may create objects and so move objects_. A root
    // that another root's callback has already destroyed is skipped by DestroyNow.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent() && !o->keep_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
    std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.life.expired(); });
    Compact();
}

// Kept objects go too. Objects created by teardown callbacks aren't among the roots and are freed
// by the clear further down. nextId_ isn't set back, and the systems stay registered and are told
// last, when the world is empty.
void World::Reset() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
    needsCompact_ = true;
    Compact();
    objects_.clear();
    enabledObjects_.clear();
    ++enabledVersion_;
    pendingDestroy_.clear();
    scheduled_.clear();
    batchObjects_.clear();
    awakeBatch_ = 0;
    quitRequested_ = false;
    gFixedAccumulator = 0;
    sceneIndex_ = 0;
    for (auto* s : systems_) s->OnReset();
}

// ---- systems ----

void World::AddSystem(EngineSystem* s) {
    // Adding a system twice has no effect, so its hooks run once per phase, in the order of
    // adding. The pointer isn't owned: a system must be removed before it is freed.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void World::RemoveSystem(EngineSystem* s) {
    std::erase(systems_, s);
}

void World::NotifyLayerChanged(GameObject& obj) {
    for (auto* s : systems_) s->OnLayerChanged(obj);
}

// Reaches enabled components alone; those disabled or on inactive objects aren't told.
void World::BroadcastApplicationPause(bool paused) {
    ForEachEnabledComponent([&](Component* c) {
        if (c->enableState_) c->OnApplicationPause(paused);
    });
}

void World::BroadcastApplicationQuit() {
    ForEachEnabledComponent([](Component* c) {
        if (c->enableState_) c->OnApplicationQuit();
    });
}

}  // namespace qe
