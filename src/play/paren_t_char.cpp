/*
 * Re-parents a tagged rider as it enters and leaves this object's trigger, so the part's movement
 * carries it along. Enter remembers the parent that exit later restores; colliders with another
 * tag are ignored on both sides.
 */
#include "play/paren_t_char.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void ParenTChar::Describe(qe::Describer<ParenTChar>& d) { d.Field("parentPlayer", &ParenTChar::parentPlayer); }
QE_REGISTER_COMPONENT(ParenTChar, "ParenTChar");

void ParenTChar::OnTriggerEnter2D(qe::Collider2D& other) {
    qe::GameObject& rider = other.gameObject();
    if (rider.tag != Keysave::player) return;
    // Read before SetParent below, which replaces it.
    qe::Transform* old = rider.transform().parent();
    parentPlayer.Reset(old ? &old->gameObject() : nullptr);
    rider.transform().SetParent(&transform());
}

void ParenTChar::OnTriggerExit2D(qe::Collider2D& other) {
    qe::GameObject& rider = other.gameObject();
    if (rider.tag != Keysave::player) return;
    // A parent that is gone or inactive keeps the rider where it is.
    qe::GameObject* back = parentPlayer.Get();
    // A rider already queued for destruction is left where it is, since moving it would serve
    // nothing.
    if (back && back->activeInHierarchy() && !rider.IsDestroyQueued())
        rider.transform().SetParent(&back->transform());
}

}  // namespace quillo
