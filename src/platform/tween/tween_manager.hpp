#pragma once
#include <vector>

#include "platform/core/world.hpp"
#include "platform/tween/tween.hpp"

namespace qe {

// Advances every tween once a frame, in the world's systems Update (after
// sequences and scheduled calls, before LateUpdate). Get() joins World::Get()
// on first use, so nothing needs registering.
class TweenManager final : public EngineSystem {
  public:
    static TweenManager& Get();
    ~TweenManager() override;

    // Takes a built tween into the frame; it starts on the next tween update.
    TweenPtr Add(TweenPtr tween);
    // Every tween whose target is exactly this object or component. Returns how many were killed.
    int Kill(const TweenTarget& target, bool complete = false);
    // Tweens of the object and of its components.
    int KillAll(GameObject& obj, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const TweenTarget& target) const;
    int ActiveCount() const;

    void Update() override;
    void OnReset() override;

  private:
    TweenManager() = default;
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    void Sweep();

    std::vector<TweenPtr> tweens_;
    int updating_ = 0;
};

}  // namespace qe
