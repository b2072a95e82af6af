#include "characters/character_base.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"
#include "play/dynamic_call.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void CharacterBase::Describe(qe::Describer<CharacterBase>& d) {
    d.Field("TypeForword", &CharacterBase::TypeForword)
        .Field("IconSkin", &CharacterBase::IconSkin)
        .Field("pointer", &CharacterBase::pointer)
        .Field("speed", &CharacterBase::speed)
        .Field("setGround", &CharacterBase::setGround)
        .Field("setMove", &CharacterBase::setMove)
        .Field("setChoosePlay", &CharacterBase::setChoosePlay)
        .Field("setChooseMainPlay", &CharacterBase::setChooseMainPlay)
        .Field("Alive", &CharacterBase::Alive)
        .Field("IsChildBubble", &CharacterBase::IsChildBubble)
        .Field("forw", &CharacterBase::forw)
        .Field("HaveUmbru", &CharacterBase::HaveUmbru)
        .Op("PlayAnim", &CharacterBase::PlayAnim)
        .Op("ChoosePlay", &CharacterBase::ChoosePlay)
        .Op("Skill", &CharacterBase::Skill)
        .Op("Die", &CharacterBase::Die)
        .Op("DieEnemy", &CharacterBase::DieEnemy);
}
QE_REGISTER_COMPONENT(CharacterBase, "CharacterBase");

void CharacterBase::Awake() {
    setFirstGroundColection = setChooseMainPlay = setMove = setChoosePlay = false;
    Alive = true;
    Rig.Reset(gameObject().GetComponent<qe::Rigidbody2D>());
    sa.Reset(gameObject().GetComponentInChildren<qe::SkeletonAnimation>(true));
    if (auto* s = sa.Get()) scaleSa = s->transform().localScale();
}

void CharacterBase::OnEnable() { posZStart = transform().position().z; }

void CharacterBase::PlayAnim(const std::string& nameAnim, bool loop) {
    if (IsChildBubble) return;
    if (auto* s = sa.Get()) s->state()->SetAnimation(0, nameAnim, loop);
}

void CharacterBase::ChoosePlay() {
    setChoosePlay = true;
    if (ControllGameplay::Instance) ControllGameplay::Instance->ChoosePlayer(&gameObject());
}

void CharacterBase::Skill() { gameObject().SetActive(false); }

void CharacterBase::Die() {
    if (IconSkin == 2) {
        qe::Vec3 p = transform().position();
        CallIfPresent("EffectMove", "animateVodoroDie", {p.x, p.y, p.z});
    }
    if (AudioManager* audio = AudioManager::Instance) {
        audio->muteAudioFoot(false);
        audio->soundDieCharacter(IconSkin);
    }
    Alive = false;
    constexpr int kDeadFigureLayer = 16;
    gameObject().SetLayer(kDeadFigureLayer);
}

void CharacterBase::DieEnemy() {
    PlayAnim("hurt", false);
    CharacterBase::Die();
}

}  // namespace quillo
