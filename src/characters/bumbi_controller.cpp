/*
 * Runs a selectable companion and its two ways of leaving the level. Lava or the action button
 * leads to chooseMain, which hands control back and hides the figure at once. An enemy's kill goes
 * through DieEnemy, which freezes the body and starts "die"; when that animation completes,
 * Complete calls BlowUp, which spawns the blast and hides the figure.
 */
#include "characters/bumbi_controller.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/resources/resources.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void BumbiController::Describe(qe::Describer<BumbiController>& d) {
    d.Base("CharacterBase")
        .Field("fxBoom", &BumbiController::fxBoom)
        .Op("OnCompleteLevel", &BumbiController::OnCompleteLevel)
        .Op("chooseMain", &BumbiController::chooseMain)
        .Op("OnMouseDown", &BumbiController::OnMouseDown);
}
QE_REGISTER_COMPONENT(BumbiController, "BumbiController");

void BumbiController::Start() {
    CharacterBase::Start();
    // Set after the base Start, so 70 stands whatever that call leaves in speed.
    speed = 70;
    ChangeSkin();
    qe::Ref<BumbiController> self(this);
    won_.Subscribe([self] {
        if (BumbiController* b = self.Get()) b->OnCompleteLevel();
    });
}

void BumbiController::OnDisable() {
    CharacterBase::OnDisable();
    won_.Unsubscribe();
}

void BumbiController::OnCompleteLevel() {
    PlayAnim("win", true);
}

void BumbiController::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase::OnTriggerEnter2D(other);
    // Alive is read after the base handler has run, so a death caused there does not lead to a
    // second one here.
    if (Alive && other.gameObject().CompareTag(Keysave::lava)) Die();
}

// Replaces the base handler with nothing, so solid contacts have no effect through it.
void BumbiController::OnCollision2D(qe::Collision2D&) {}

void BumbiController::Skill() {
    chooseMain();
}

void BumbiController::chooseMain() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->ZQ_GP_Bumbi_choice1);
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
    gameObject().SetActive(false);
}

void BumbiController::Die() {
    CharacterBase::Die();
    // Leaves by the same path as the action button, so this death does not itself start the blast.
    Skill();
}

void BumbiController::DieEnemy() {
    if (!Alive) return;
    PlayAnim("die", false);
    if (qe::Rigidbody2D* rb = Rig.Get()) {
        // Stopping the motion, removing gravity and going kinematic keep the body in place while
        // "die" plays, so the blast appears where the figure was caught.
        rb->SetVelocity({0, 0});
        rb->gravityScale = 0;
        rb->SetBodyType(qe::RigidbodyType2D::Kinematic);
    }
    if (AudioManager* a = AudioManager::Instance) {
        a->muteAudioFoot(false);
        a->soundDieCharacter(IconSkin);
    }
    Alive = false;
    gameObject().SetLayer(kDeadFigureLayer);
    // Control moves on now, but unlike chooseMain this leaves the object active, so that "die" can
    // play through to Complete.
    chooseMainEnemyAttack();
}

void BumbiController::chooseMainEnemyAttack() {
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
}

// "die" ends the same way whoever started it: the drag-down of a spider sets
// the animation itself without calling DieEnemy.
void BumbiController::Complete(qe::TrackEntry* trackEntry) {
    if (trackEntry && trackEntry->animationName() == "die") BlowUp();
}

void BumbiController::BlowUp() {
    if (blown_) return;
    // Set before anything is spawned, so a second "die" completion cannot make another blast.
    blown_ = true;
    qe::Transform* parent = transform().parent();
    // The blast becomes a sibling of the figure, not a child, so hiding the figure below does not
    // hide it too. A failed load is only logged; the sound and the hiding still follow.
    if (qe::GameObject* boom = qe::Resources::Instantiate(fxBoom, parent)) {
        const qe::Vec3 p = transform().position();
        boom->transform().SetPosition(p);
        boom->transform().SetRotation(0);
        qe::Destroy(boom, kBoomLifetime);
    } else {
        qe::LogError("BumbiController on " + gameObject().name + ": no blast \"" + fxBoom +
                     "\": " + qe::Resources::LastError());
    }
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->ZQ_GP_Bumbi_Bum);
    gameObject().SetActive(false);
}

void BumbiController::OnPointerDown(qe::PointerEventData&) {
    OnMouseDown();
}

void BumbiController::OnMouseDown() {
    ControllGameplay* cg = ControllGameplay::Instance;
    // A press counts only while the figure is alive, the gameplay accepts control and this figure
    // is not already the chosen one.
    if (!Alive || !cg || !cg->setControll || setChoosePlay) return;
    if (AudioManager* a = AudioManager::Instance) a->soundSchoiceCharacter(IconSkin);
    ChoosePlay();
}

}  // namespace quillo
