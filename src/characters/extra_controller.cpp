/*
 * Plays a companion that ends by leaving its lava object in the level and giving control back to
 * the main figure. Using its skill, touching lava and being killed by an enemy all go through
 * ReleaseLava, after which the figure deactivates itself. Completing the level plays its win
 * animation through a subscription made in Start and dropped in OnDisable.
 */
#include "characters/extra_controller.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "play/controll_gameplay.hpp"
#include "play/parent_in_game.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void ExtraController::Describe(qe::Describer<ExtraController>& d) {
    d.Base("CharacterBase")
        .Field("Lava", &ExtraController::Lava)
        .Op("OnCompleteLevel", &ExtraController::OnCompleteLevel)
        .Op("chooseMain", &ExtraController::chooseMain)
        .Op("OnMouseDown", &ExtraController::OnMouseDown);
}
QE_REGISTER_COMPONENT(ExtraController, "ExtraController");

void ExtraController::Start() {
    CharacterBase::Start();
    speed = 70;
    ChangeSkin();
    // The callback holds a Ref and checks it, so a figure that no longer exists is not called.
    qe::Ref<ExtraController> self(this);
    won_.Subscribe([self] {
        if (ExtraController* e = self.Get()) e->OnCompleteLevel();
    });
}

void ExtraController::OnDisable() {
    CharacterBase::OnDisable();
    won_.Unsubscribe();
}

void ExtraController::OnCompleteLevel() {
    PlayAnim("win", true);
}

void ExtraController::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase::OnTriggerEnter2D(other);
    // Alive is read after the base handler, so a figure that handler has already killed does not
    // die a second time.
    if (Alive && other.gameObject().CompareTag(Keysave::lava)) Die();
}

void ExtraController::OnCollision2D(qe::Collision2D&) {}
void ExtraController::Complete(qe::TrackEntry* trackEntry) {
    CharacterBase::Complete(trackEntry);
}

void ExtraController::ReleaseLava() {
    qe::GameObject* lava = Lava.Get();
    // Without an assigned Lava, released_ stays false and the callers still go on to remove the
    // figure.
    if (!lava || released_) return;
    released_ = true;
    // The figure goes inactive next; what it leaves behind must not go with it.
    if (ParentInGame* p = ParentInGame::Instance)
        p->setParent(lava);
    else
        lava->transform().SetParent(transform().parent());
    lava->SetActive(true);
}

// ReleaseLava has to come first: chooseMain deactivates this object, and lava still parented to it
// would vanish too.
void ExtraController::Skill() {
    ReleaseLava();
    if (auto* s = sa.Get()) s->gameObject().SetActive(false);
    chooseMain();
}

void ExtraController::chooseMain() {
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
    gameObject().SetActive(false);
}

void ExtraController::Die() {
    CharacterBase::Die();
    Skill();
}

void ExtraController::DieEnemy() {
    CharacterBase::DieEnemy();
    chooseMainEnemyAttack();
}

// Ends like Skill, but without switching off the skeleton's object separately.
void ExtraController::chooseMainEnemyAttack() {
    ReleaseLava();
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
    gameObject().SetActive(false);
}

void ExtraController::OnPointerDown(qe::PointerEventData&) {
    OnMouseDown();
}

void ExtraController::OnMouseDown() {
    ControllGameplay* cg = ControllGameplay::Instance;
    // A press counts only for a live figure that is not yet chosen, while control is enabled.
    if (!Alive || !cg || !cg->setControll || setChoosePlay) return;
    if (AudioManager* a = AudioManager::Instance) a->soundSchoiceCharacter(IconSkin);
    ChoosePlay();
}

}  // namespace quillo
