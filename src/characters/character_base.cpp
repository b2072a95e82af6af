#include "characters/character_base.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"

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
        .Op("Skill", &CharacterBase::Skill);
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

}  // namespace quillo
