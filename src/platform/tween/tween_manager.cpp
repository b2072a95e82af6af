#include "platform/tween/tween_manager.hpp"

#include <algorithm>

#include "platform/time/time.hpp"

namespace qe {

TweenManager& TweenManager::Get() {
    // The world is made first so it outlives the manager at exit.
    static TweenManager& manager = []() -> TweenManager& {
        World& world = World::Get();
        static TweenManager instance;
        world.AddSystem(&instance);
        return instance;
    }();
    return manager;
}

TweenManager::~TweenManager() {
    World::Get().RemoveSystem(this);
}

TweenPtr TweenManager::Add(TweenPtr tween) {
    if (tween && tween->IsActive() && std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end())
        tweens_.push_back(tween);
    return tween;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    // A snapshot: completing fires callbacks that may add or kill tweens.
    auto snapshot = tweens_;
    int count = 0;
    for (auto& t : snapshot) {
        if (!t->IsActive() || t->target().Lost() || !pred(*t)) continue;
        t->Kill(complete);
        ++count;
    }
    Sweep();
    return count;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    if (!target.key) return 0;
    return KillWhere([&](const Tween& t) { return t.target().key == target.key; }, complete);
}

int TweenManager::KillAll(GameObject& obj, bool complete) {
    return KillWhere([&](const Tween& t) { return t.target().object == &obj; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
    return target.key && std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) {
               return t->IsActive() && !t->target().Lost() && t->target().key == target.key;
           });
}

int TweenManager::ActiveCount() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(),
                             [](const TweenPtr& t) { return t->IsActive() && !t->target().Lost(); }));
}

void TweenManager::Update() {
    if (tweens_.empty()) return;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Callbacks may add or kill tweens, this one included; tweens added now start next frame.
    auto snapshot = tweens_;
    ++updating_;
    for (auto& t : snapshot) t->Advance(t->IsUnscaled() ? unscaled : scaled);
    --updating_;
    Sweep();
}

void TweenManager::Sweep() {
    if (updating_ > 0) return;
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive(); });
}

void TweenManager::OnReset() {
    // Dropped quietly: the targets are gone with the world.
    for (auto& t : tweens_) t->Drop();
    tweens_.clear();
}

}  // namespace qe
