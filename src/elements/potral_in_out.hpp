#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A one-use pipe end. The first body that touches it spends it; if that is a
// living figure it is drawn in, shrinks, grows again and steps out along the
// pipe's right direction. An `In` pipe hides the figure on the way.
class Potral_InOut final : public qe::Component {
public:
    enum class pipeType { In = 0, Out = 1 };

    static constexpr float kDrawIn = 0.7f;   // seconds to reach the mouth
    static constexpr float kShrink = 1.0f;   // seconds to shrink, and again to grow
    static constexpr float kStepOut = 0.3f;  // seconds to step out
    static constexpr float kStepOutDistance = 0.7f;

    pipeType type = pipeType::In;
    bool Alive = true;

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<Potral_InOut>& d);
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::Potral_InOut::pipeType, "In", "Out");
