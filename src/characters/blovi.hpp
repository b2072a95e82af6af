#pragma once
#include <string>

#include "characters/complete_level_hook.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class BoxCollider2D;
class SkeletonAnimation;
}  // namespace qe

namespace quillo {

// Blovi spins while the player holds a press on it, and while it spins its
// `boxArea` is on: a whirl of leaves that stops what flows or rolls into it.
class Blovi final : public qe::Component {
public:
    qe::Ref<qe::BoxCollider2D> boxArea;
    qe::Ref<qe::SkeletonAnimation> anim;
    std::string Idle = "idle", Spin = "spin";

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;
    void OnPointerExit(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    void OnCompleteLevel();
    void PressDown();
    void PointerLeft();
    void Released();

    static void Describe(qe::Describer<Blovi>& d);

private:
    void Play(const std::string& name);
    void Area(bool on);
    CompleteLevelHook won_;
};

}  // namespace quillo
