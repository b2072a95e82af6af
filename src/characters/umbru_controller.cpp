/*
 * Drives a small playable figure on top of CharacterBase: a press selects it through ChoosePlay,
 * and losing it calls chooseMain on ControllGameplay. Death runs the base handling and then Skill,
 * which also switches the object off, while DieEnemy makes the same call but leaves the object
 * active. The win hook is subscribed in Start and released in OnDisable.
 */
#include "characters/umbru_controller.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void UmbruController::Describe(qe::Describer<UmbruController>& d) {
    d.Base("CharacterBase")
        .Op("OnCompleteLevel", &UmbruController::OnCompleteLevel)
        .Op("chooseMain", &UmbruController::chooseMain)
        .Op("OnMouseDown", &UmbruController::OnMouseDown);
}
QE_REGISTER_COMPONENT(UmbruController, "UmbruController");

void UmbruController::Start() {
    forw = TypeForword == typeForword::Right ? 1 : -1;
    if (auto* s = sa.Get()) {
        qe::Vec3 sc = s->transform().localScale();
        // The sign is the reverse of forw: facing Right gives forw 1, so a scale of 0.5 becomes
        // -0.5, and any other facing leaves x as it was.
        s->transform().SetLocalScale({sc.x * float(-forw), sc.y, 1});
    }
    speed = 70;
    qe::Ref<UmbruController> self(this);
    won_.Subscribe([self] {
        // The Ref is looked up when the win arrives, so a call that finds no controller does
        // nothing.
        if (UmbruController* u = self.Get()) u->OnCompleteLevel();
    });
    PlayAnim("idle", true);
    if (auto* s = sa.Get()) {
        if (qe::Skeleton* sk = s->skeleton()) sk->SetSlotsToSetupPose();
        s->ApplyNow();
    }
}

void UmbruController::OnDisable() {
    CharacterBase::OnDisable();
    won_.Unsubscribe();
}

void UmbruController::OnCompleteLevel() {
    PlayAnim("win", true);
}

void UmbruController::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase::OnTriggerEnter2D(other);
    // Alive is read after the base handler, so a contact that already killed the figure there does
    // not run Die again.
    if (Alive && other.gameObject().CompareTag(Keysave::lava)) Die();
}

void UmbruController::OnTriggerExit_2D(qe::Collider2D& collider) {
    if (Alive && IsSupport(collider.gameObject().tag)) setGround = false;
}

// The empty overrides keep the base versions of these two callbacks from running for this figure.
void UmbruController::OnCollision2D(qe::Collision2D&) {}
void UmbruController::time_Jump() {}
void UmbruController::Complete(qe::TrackEntry* trackEntry) {
    CharacterBase::Complete(trackEntry);
}

void UmbruController::Skill() {
    chooseMain();
}

void UmbruController::chooseMain() {
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
    gameObject().SetActive(false);
}

void UmbruController::Die() {
    CharacterBase::Die();
    Skill();
}

void UmbruController::DieEnemy() {
    CharacterBase::DieEnemy();
    chooseMainEnemyAttack();
}

void UmbruController::chooseMainEnemyAttack() {
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
}

void UmbruController::OnPointerDown(qe::PointerEventData&) {
    OnMouseDown();
}

void UmbruController::OnMouseDown() {
    ControllGameplay* cg = ControllGameplay::Instance;
    // Presses count only while the figure lives, ControllGameplay exists with setControll on, and
    // setChoosePlay is not yet set.
    if (!Alive || !cg || !cg->setControll || setChoosePlay) return;
    if (AudioManager* a = AudioManager::Instance) a->soundSchoiceCharacter(IconSkin);
    ChoosePlay();
}

}  // namespace quillo
