/*
 * Idles until something touches it. Lava starts the withering, and the object is switched off when
 * that animation ends; a figure pulled under starts the chain attack, free_style, idle, which
 * Complete moves along.
 */
#include "characters/enemy_carnivorous_plants_style_0.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void EnemyCarnivorousPlantsStyle_0::Describe(qe::Describer<EnemyCarnivorousPlantsStyle_0>& d) {
    d.Base("EnemyBase").Field("die", &EnemyCarnivorousPlantsStyle_0::die);
}
QE_REGISTER_COMPONENT(EnemyCarnivorousPlantsStyle_0, "EnemyCarnivorousPlantsStyle_0");

void EnemyCarnivorousPlantsStyle_0::Start() {
    PlayAnim(kIdle, true);
    RegisterComplete();
}

void EnemyCarnivorousPlantsStyle_0::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive) return;
    if (other.gameObject().tag == Keysave::lava) {
        Alive = false;
        PlayAnim(die, false);
        return;
    }
    CharacterBase* c = LiveCharacter(other);
    if (!c) return;
    // A figure with IconSkin 0 leaves the plant in its present pose, as only the other branch
    // plays the attack.
    if (c->IconSkin == 0) {
        KillOnTheSpot(*c);
    } else {
        DragDown(*c);
        PlayAnim(kAttack, false);
    }
}

void EnemyCarnivorousPlantsStyle_0::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry) return;
    const std::string& name = trackEntry->animationName();
    // Tested before Alive, which is already false when this animation ends; the other way round
    // the object would never be switched off.
    if (name == die) {
        gameObject().SetActive(false);
    } else if (!Alive) {
        return;
    } else if (name == kAttack) {
        PlayAnim(kFreeStyle, false);
    } else if (name == kFreeStyle) {
        PlayAnim(kIdle, true);
    }
}

}  // namespace quillo
