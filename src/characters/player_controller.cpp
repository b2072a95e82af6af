/*
 * Drives the hero from taking control to winning or losing the level. Touching the treasure or
 * jail leads through Skill to Win and the level-complete event, while deaths end in LoseLevel.
 * Some outcomes happen in two stages: an animation starts first, and Complete carries out the rest
 * when it finishes. Alive and setTreasure gate these paths, and lost_ keeps the loss from being
 * charged twice.
 */
#include "characters/player_controller.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/dynamic_call.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void PlayerController::Describe(qe::Describer<PlayerController>& d) {
    d.Base("CharacterBase")
        .Op("Win", &PlayerController::Win)
        .Op("OnMouseDown", &PlayerController::OnMouseDown);
}
QE_REGISTER_COMPONENT(PlayerController, "PlayerController");

void PlayerController::Start() {
    CharacterBase::Start();
    // The hero starts out as the chosen figure, so OnMouseDown ignores presses on it while
    // setChoosePlay stays true.
    setChoosePlay = setChooseMainPlay = true;
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->StartChoosePlayer(&gameObject());
    speed = 70;
    setTreasure = false;
    ChangeSkin();
}

void PlayerController::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase::OnTriggerEnter2D(other);
    if (!Alive) return;
    qe::GameObject& go = other.gameObject();
    if (go.tag == Keysave::lava) {
        if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundLava);
        // The base version is called on purpose: this class's Die would charge the loss at once.
        // Here the loss waits until the "die" animation finishes and Complete calls Die.
        CharacterBase::Die();
        if (ControllGameplay* cg = ControllGameplay::Instance) cg->setStop();
        PlayAnim("die", false);
    } else if (go.tag == Keysave::treasure || go.tag == Keysave::jail) {
        // Must be set before Skill, which returns at once without it.
        setTreasure = true;
        if (auto* s = sa.Get()) {
            // With the hero at x 2 and the treasure at x 5 the skeleton gets -scaleSa.x; with the
            // treasure on the left it gets scaleSa.x. Starting from the stored scale keeps
            // repeated contacts from flipping it back and forth.
            const bool treasureRight = transform().position().x < go.transform().position().x;
            s->transform().SetLocalScale({treasureRight ? -scaleSa.x : scaleSa.x, scaleSa.y, scaleSa.z});
        }
        Skill();
    }
}

void PlayerController::OnTriggerExit2D(qe::Collider2D& other) {
    CharacterBase::OnTriggerExit2D(other);
    // After Win this returns early, so setTreasure stays set once the level is won.
    if (!Alive) return;
    const std::string& tag = other.gameObject().tag;
    if (tag != Keysave::treasure && tag != Keysave::jail) return;
    setTreasure = false;
    CanvasManager* hub = CanvasManager::Instance;
    if (hub && hub->ButtonSkipToturial && hub->ButtonSkipToturial->activeInHierarchy()) hub->SkipTutorial();
}

void PlayerController::OnCollision2D(qe::Collision2D&) {}

void PlayerController::Skill() {
    if (!Alive || !setTreasure) return;
    AudioManager* audio = AudioManager::Instance;
    if (audio) audio->PlaySound(audio->soundunLock);
    // Looped, but its first completion makes Complete switch to "win".
    PlayAnim("skill", true);
    if (audio) audio->muteAudioFoot(false);
    // Runs before the event, so listeners of onCompleteLevel find the hero already out of play.
    Win();
    if (CanvasManager* hub = CanvasManager::Instance; hub && !hub->onCompleteLevel.Empty())
        hub->onCompleteLevel.Invoke();
}

void PlayerController::Win() {
    qe::Prefs::SetInt(Keysave::playing, 0);
    // Out of play before the win popup hides the walk buttons: a button held
    // into the treasure is released by that, and its release must not stop
    // the treasure action ("skill", which opens the chest) with "idle".
    Alive = false;
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->setStop();
    if (CanvasManager* hub = CanvasManager::Instance) hub->WinUI(true);
}

// One heart per level however many deaths reach the hero (a lava "die"
// finishing after an enemy already struck, a drowning after a burn).
void PlayerController::LoseLevel() {
    // A hero that has lost can no longer walk into the treasure and win too.
    Alive = false;
    if (lost_) return;
    lost_ = true;
    // The heart is taken before the lose popup is requested.
    if (CanvasManager* hub = CanvasManager::Instance) hub->SetHeath(-1);
    qe::Prefs::SetInt(Keysave::playing, 0);
    if (CanvasManager* hub = CanvasManager::Instance) hub->LoseUI(true);
}

void PlayerController::Die() {
    LoseLevel();
}

void PlayerController::DieEnemy() {
    // A blow that arrives after a win or an earlier death has no effect and costs no heart.
    if (!Alive) return;
    if (ControllGameplay* cg = ControllGameplay::Instance)
        if (qe::GameObject* marker = cg->pointer.Get()) {
            // Detached as well as hidden, so the marker no longer depends on the hero's object.
            marker->transform().SetParent(nullptr);
            marker->SetActive(false);
        }
    PlayAnim("hurt", false);
    if (AudioManager* a = AudioManager::Instance) {
        a->muteAudioFoot(false);
        a->soundDieCharacter(IconSkin);
    }
    // Unlike a lava death, the loss is charged at once; Complete has no branch for "hurt".
    LoseLevel();
}

void PlayerController::Complete(qe::TrackEntry* trackEntry) {
    // Alive is left out of this test because "skill" finishes after Win has cleared it, and "win"
    // and the chest must still follow.
    if (!trackEntry) return;
    const std::string& name = trackEntry->animationName();
    if (name == "die") {
        if (AudioManager* a = AudioManager::Instance) a->muteAudioFoot(false);
        Die();
    } else if (name == "skill") {
        PlayAnim("win", true);
        if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundCharHappy);
        // Bound by strings, so renaming either side breaks the link without a compile error.
        CallIfPresent("AnimFinish", "Open");
    }
}

void PlayerController::OnPointerDown(qe::PointerEventData&) {
    OnMouseDown();
}

void PlayerController::OnMouseDown() {
    ControllGameplay* cg = ControllGameplay::Instance;
    if (!Alive || !cg || !cg->setControll || setChoosePlay) return;
    if (AudioManager* a = AudioManager::Instance) a->soundSchoiceCharacter(IconSkin);
    ChoosePlay();
}

}  // namespace quillo
