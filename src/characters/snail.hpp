#pragma once
#include <string>
#include <vector>

#include "characters/complete_level_hook.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/tween/tween.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// The snail (tag "snail"): one tap crawls it along its path, carrying what
// rides on its shell; the next tap crawls it back. Lava or an enemy kill it,
// and it is gone 0.8 s later.
class Snail final : public qe::Component {
public:
    static constexpr float kGoneAfter = 0.8f;  // seconds
    // Where riders stand: the top of the shell, above the snail's origin.
    static constexpr float kShellTop = 1.0f, kShellX = 0.22f, kShellHalfWidth = 0.45f;
    static constexpr float kFootRadius = 0.3f;

    // The path: marker objects in the snail's parent space, crawled in order
    // over `duration` seconds, linear; backwards from wherever it is.
    std::vector<qe::Ref<qe::GameObject>> pathPoints;
    float duration = 3.0f;
    bool active = false;
    bool flipMove = false;
    qe::Ref<qe::SkeletonAnimation> Anim;
    std::string Die = "die", Happy = "happy", Idle = "idle", Skill = "Skill";

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    void OnPointerDown(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    void Press();
    void OnCompleteLevel();
    bool dying() const { return dying_; }

    static void Describe(qe::Describer<Snail>& d);

private:
    void Play(const std::string& name);
    void Finish();
    bool ParentActive() const;
    bool OnShell(const qe::GameObject& body) const;
    // Lava or an enemy start the death; anything else is ignored.
    void Touched(const qe::GameObject& go);
    qe::Sequence MoveSound();
    qe::Sequence DieSequence();

    std::vector<qe::Vec3> points_;
    float at_ = 0;  // 0 at the path's start, 1 at its end
    qe::TweenPtr pathTween_;
    qe::SequenceHandle playSound;
    CompleteLevelHook won_;
    bool dying_ = false;
};

}  // namespace quillo
