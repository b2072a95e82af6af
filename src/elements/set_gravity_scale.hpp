#pragma once
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Rigidbody2D;
}

namespace quillo {

class CanvasManager;

// A body (stone, droplet) that turns upside down and falls the other way at
// each press of the gravity switch. Disabled, it stops listening.
class SetGravityScale final : public qe::Component {
public:
    qe::Ref<qe::Rigidbody2D> Rig;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RotationFollowGravity();

    static void Describe(qe::Describer<SetGravityScale>& d);

private:
    void Unsubscribe();
    qe::Ref<CanvasManager> hub_;
    qe::Event<>::Id id_ = 0;
};

}  // namespace quillo
