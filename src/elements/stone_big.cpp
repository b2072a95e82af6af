/*
 * Turns ground contacts into landings. Enter and exit keep a count of touching ground colliders,
 * and colect holds from the first contact until that count is back at zero, so contacts made in
 * between start no new landing.
 */
#include "elements/stone_big.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/random.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void StoneBig::Describe(qe::Describer<StoneBig>& d) {
    d.Field("type", &StoneBig::type)
        .Field("colect", &StoneBig::colect)
        .Field("soundrandom", &StoneBig::soundrandom)
        .Field("setFirstGroundColection", &StoneBig::setFirstGroundColection);
}
QE_REGISTER_COMPONENT(StoneBig, "StoneBig");

void StoneBig::Start() {
    if (type != typeStone::Free) return;
    if (auto* rb = gameObject().GetComponent<qe::Rigidbody2D>()) {
        rb->freezePositionX = rb->freezePositionY = rb->freezeRotation = false;
    }
}

void StoneBig::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::ground)) return;
    // Counted before the early return, because a contact made while already landed still gets its
    // own exit. Passing from one rock to the next runs 1, 2, 1, so colect stays true.
    ++grounds_;
    if (colect) return;
    AudioManager* am = AudioManager::Instance;
    if (soundrandom) {
        if (qe::Random::Range(0, 3) == 0 && am) am->PlaySound(am->soundFall);
    } else if (!setFirstGroundColection) {
        setFirstGroundColection = true;
    } else if (am) {
        am->PlaySound(am->soundFall);
    }
    colect = true;
}

void StoneBig::OnTriggerExit2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::ground)) return;
    // The floor keeps an exit without a counted enter from driving the count negative.
    if (grounds_ > 0) --grounds_;
    if (grounds_ == 0) colect = false;
}

}  // namespace quillo
