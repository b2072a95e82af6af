/*
 * Moves `Ob` to this object's x and y, at a fixed z of 43, once a short delay after Start has
 * passed.
 */
#include "characters/call_layer_toturial.hpp"

#include "platform/core/game_object.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(callLAYERtOTURIAL, "callLAYERtOTURIAL");

void callLAYERtOTURIAL::Describe(qe::Describer<callLAYERtOTURIAL>& d) {
    d.Field("Ob", &callLAYERtOTURIAL::Ob);
}

void callLAYERtOTURIAL::Start() {
    qe::Ref<callLAYERtOTURIAL> self(this);
    Invoke("place", kDelay, [self] {
        // Either object may be gone when the delay ends, so both are checked then.
        if (!self || !self->Ob) return;
        const qe::Vec3 own = self->transform().position();
        self->Ob->transform().SetPosition({own.x, own.y, 43.0f});
    });
}

}  // namespace quillo
