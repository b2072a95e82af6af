/*
 * Idles in a loop until a live character touches it, then plays the attack and the freestyle once
 * each and idles again. Complete makes these steps as each animation ends, and Alive turning false
 * stops both the cycle and later touches.
 */
#include "characters/space_worm_enemy.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void SpaceWormEnemy::Describe(qe::Describer<SpaceWormEnemy>& d) {
    d.Base("EnemyBase");
}
QE_REGISTER_COMPONENT(SpaceWormEnemy, "SpaceWormEnemy");

void SpaceWormEnemy::Start() {
    PlayAnim(kIdle, true);
    RegisterComplete();
}

void SpaceWormEnemy::OnDisable() {
    UnregisterComplete();
}

void SpaceWormEnemy::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == Keysave::lava || tag == Keysave::bomb) {
        Alive = false;
        // Played once; Complete returns early for a dead worm, so nothing replaces this pose.
        PlayAnim(kDie, false);
        return;
    }
    if (CharacterBase* c = LiveCharacter(other)) {
        Character.Reset(c);
        DragDown(*c);
        PlayAnim(kAttack, false);
    }
}

void SpaceWormEnemy::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || !Alive) return;
    const std::string& name = trackEntry->animationName();
    // A completion of idle matches neither name and leaves the loop running.
    if (name == kAttack) {
        PlayAnim(kFreeStyle, false);
    } else if (name == kFreeStyle) {
        PlayAnim(kIdle, true);
    }
}

}  // namespace quillo
