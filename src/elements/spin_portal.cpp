/*
 * Moves a body that enters one portal to its partner and keeps the partner from sending it back at
 * once. The portal entered does the work: it disarms the partner first, then moves the body. Its
 * Rearm sequence arms the partner again after kRearm seconds.
 */
#include "elements/spin_portal.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void SpinPortal::Describe(qe::Describer<SpinPortal>& d) {
    d.Field("positionOut", &SpinPortal::positionOut).Field("activeSpin", &SpinPortal::activeSpin);
}
QE_REGISTER_COMPONENT(SpinPortal, "SpinPortal");

void SpinPortal::OnEnable() {
    activeSpin = true;
}

void SpinPortal::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!activeSpin || other.gameObject().CompareTag(Keysave::ground)) return;
    SpinPortal* out = positionOut.Get();
    if (!out) return;
    out->activeSpin = false;
    // The body travels, not the one collider of it that touched.
    qe::GameObject& body =
        other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    const qe::Vec3 at = out->transform().position();
    const float z = body.transform().position().z;
    body.transform().SetPosition({at.x, at.y, z});
    // Each arrival restarts the wait: with bodies at 0 s and 0.3 s, the partner is armed again at
    // 0.8 s, not 0.5 s.
    StopSequence(activeSpinOut);
    activeSpinOut = StartSequence(Rearm(qe::Ref<SpinPortal>(out)));
}

qe::Sequence SpinPortal::Rearm(qe::Ref<SpinPortal> partner) {
    co_await qe::WaitSeconds(kRearm);
    if (SpinPortal* p = partner.Get()) p->activeSpin = true;
}

}  // namespace quillo
