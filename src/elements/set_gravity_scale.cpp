/*
 * Turns a body over and reverses its gravity scale each time the hub's SetGravityScale event
 * fires. Start subscribes and stores the hub and the id; OnDisable and OnDestroy both hand that
 * subscription back through Unsubscribe. Clearing hub_ there makes the second call do nothing.
 */
#include "elements/set_gravity_scale.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/canvas_manager.hpp"

namespace quillo {

void SetGravityScale::Describe(qe::Describer<SetGravityScale>& d) {
    d.Op("RotationFollowGravity", &SetGravityScale::RotationFollowGravity);
}
QE_REGISTER_COMPONENT(SetGravityScale, "SetGravityScale");

void SetGravityScale::Awake() {
    Rig.Reset(gameObject().GetComponent<qe::Rigidbody2D>());
}

void SetGravityScale::Start() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub || hub_) return;
    hub_.Reset(hub);
    qe::Ref<SetGravityScale> self(this);
    id_ = hub->SetGravityScale.Add([self] {
        if (SetGravityScale* s = self.Get()) s->RotationFollowGravity();
    });
}

void SetGravityScale::OnDisable() {
    Unsubscribe();
}

void SetGravityScale::OnDestroy() {
    Unsubscribe();
}

void SetGravityScale::Unsubscribe() {
    if (CanvasManager* hub = hub_.Get()) hub->SetGravityScale.Remove(id_);
    hub_.Reset();
}

void SetGravityScale::RotationFollowGravity() {
    // Negating twice restores the start: y scale 1 and gravity 2 become -1 and -2, then 1 and 2
    // again.
    qe::Vec3 s = transform().localScale();
    transform().SetLocalScale({s.x, -s.y, s.z});
    if (qe::Rigidbody2D* rb = Rig.Get()) rb->gravityScale = -rb->gravityScale;
}

}  // namespace quillo
