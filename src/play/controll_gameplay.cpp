/*
 * Steers one controlled figure from move, stop and skill input, and passes that control between
 * figures. StartChoosePlayer sets both the controlled and the main reference; ChoosePlayer
 * replaces only the controlled one, so chooseMain can copy the main one back. A press records walk
 * state and direction, which FixedUpdate turns into velocity on each physics step. The alive flag
 * gates most of this: pause and setStop clear it, start and StartChoosePlayer set it.
 */
#include "play/controll_gameplay.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/image.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

ControllGameplay* ControllGameplay::Instance = nullptr;

void ControllGameplay::Describe(qe::Describer<ControllGameplay>& d) {
    d.Field("pointer", &ControllGameplay::pointer)
        .Field("IconSkin", &ControllGameplay::IconSkin)
        .Field("Skin_img", &ControllGameplay::Skin_img)
        .Field("alive", &ControllGameplay::alive)
        .Field("setControll", &ControllGameplay::setControll)
        .Field("forwardVal", &ControllGameplay::forwardVal)
        .Op("_OnMove", &ControllGameplay::_OnMove)
        .Op("_OffMove", &ControllGameplay::_OffMove)
        .Op("actionSkill", &ControllGameplay::actionSkill)
        .Op("pause", &ControllGameplay::pause)
        .Op("start", &ControllGameplay::start)
        .Op("setStop", &ControllGameplay::setStop)
        .Op("chooseMain", &ControllGameplay::chooseMain)
        .Op("Time_Sleep", &ControllGameplay::Time_Sleep);
}
QE_REGISTER_COMPONENT(ControllGameplay, "ControllGameplay");

void ControllGameplay::Awake() {
    // The first instance to wake keeps the slot; OnDestroy empties it only for its holder, so
    // destroying a duplicate leaves the pointer intact.
    if (!Instance) Instance = this;
    alive = true;
    setControll = true;
}

void ControllGameplay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Marks the figure now under control: one shared pointer object is re-parented to its anchor and
// the HUD icon is redrawn. A figure without an anchor leaves the pointer under its previous
// parent.
void ControllGameplay::Follow(CharacterBase& c) {
    if (qe::GameObject* p = pointer.Get()) {
        p->SetActive(true);
        if (qe::GameObject* anchor = c.pointer.Get()) {
            p->transform().SetParent(&anchor->transform(), false);
            p->transform().SetLocalPosition({0, 0, 0});
        }
    }
    qe::Image* icon = IconSkin.Get();
    if (!icon) return;
    // A figure sharing another's character index (the lava figure) brings its own picture.
    if (!c.Portrait.empty())
        icon->SetSprite(c.Portrait);
    else if (c.IconSkin >= 0 && c.IconSkin < int(Skin_img.size()))
        icon->SetSprite(PortraitFor(Skin_img[size_t(c.IconSkin)], c.IconSkin));
}

// The template names each figure's skin-0 portrait ("quillo_portrait_0"); the
// portrait of the worn skin is the same name ending in that skin's number.
std::string ControllGameplay::PortraitFor(const std::string& skin0, int character) {
    const int worn = qe::Prefs::GetInt(Keysave::SkinKey(character), 0);
    // A stored skin the figure lacks is shown as skin 0 (CharacterBase::ChangeSkin), so is its portrait.
    const bool known = character >= 0 && character < int(Keysave::totalSkin.size()) &&
                       worn < Keysave::totalSkin[size_t(character)];
    // The suffix test also guarantees a non-empty name, which the size() - 1 below relies on.
    if (worn <= 0 || !known || !skin0.ends_with("_0")) return skin0;
    // Only the final 0 is cut, so with skin 12 worn "quillo_portrait_0" becomes
    // "quillo_portrait_12".
    return skin0.substr(0, skin0.size() - 1) + std::to_string(worn);
}

// An object without a CharacterBase changes nothing. Setting alive here lets a new figure be
// driven after setStop.
void ControllGameplay::StartChoosePlayer(qe::GameObject* obj) {
    CharacterBase* c = obj ? obj->GetComponent<CharacterBase>() : nullptr;
    if (!c) return;
    alive = true;
    characterBase.Reset(c);
    characterBaseMain.Reset(c);
    Follow(*c);
}

void ControllGameplay::ChoosePlayer(qe::GameObject* obj) {
    CharacterBase* current = characterBase.Get();
    CharacterBase* next = obj ? obj->GetComponent<CharacterBase>() : nullptr;
    if (!alive || !current || !current->Alive || !next) return;
    // A figure left mid-walk stops as on a release; nothing else drives it now.
    if (current->setMove && current->setGround)
        if (auto* rb = current->Rig.Get()) rb->SetVelocity({0, rb->velocity.y});
    current->setMove = false;
    current->setChoosePlay = false;
    current->PlayAnim("idle", true);
    characterBase.Reset(next);
    Follow(*next);
}

void ControllGameplay::chooseMain() {
    if (!alive) return;
    if (CharacterBase* c = characterBase.Get()) c->setChoosePlay = false;
    // The reference is copied even if the main figure is gone; input then finds no figure and does
    // nothing.
    characterBase = characterBaseMain;
    if (CharacterBase* main = characterBaseMain.Get()) {
        main->ChoosePlay();
        main->setChoosePlay = true;
    }
}

// val is the direction, 1 for right and -1 for left, and is used directly as a factor for both the
// mirroring and the velocity.
void ControllGameplay::_OnMove(int val) {
    if (!alive) return;
    CharacterBase* c = characterBase.Get();
    if (!c) return;
    if (!c->setGround) {
        // In the air the press is ignored: no walk starts and the direction is not kept.
        if (AudioManager* a = AudioManager::Instance) a->muteAudioFoot(false);
        c->setMove = false;
    } else if (!c->setMove && c->Alive) {
        // Reached only from standing, so a second press during a walk cannot turn the figure;
        // _OffMove must come first. The scale takes the opposite sign of val: with scaleSa.x at
        // 0.5, val 1 gives -0.5.
        c->PlayAnim("walk", true);
        if (AudioManager* a = AudioManager::Instance) a->muteAudioFoot(true);
        if (auto* s = c->sa.Get())
            s->transform().SetLocalScale({c->scaleSa.x * float(-val), c->scaleSa.y, c->scaleSa.z});
        c->forw = val;
        c->setMove = true;
        forwardVal = val;
    }
    // Any press cancels the sleep countdown, even one ignored in the air; the release in _OffMove
    // starts it afresh.
    if (c->setChooseMainPlay) Time_Sleep(false);
}

void ControllGameplay::_OffMove() {
    // Runs before the alive check so that a release arriving after pause or setStop still updates
    // the footstep audio.
    if (AudioManager* a = AudioManager::Instance) a->muteAudioFoot(false);
    if (!alive) return;
    CharacterBase* c = characterBase.Get();
    if (!c || !c->Alive) return;
    if (c->setGround) {
        if (auto* rb = c->Rig.Get()) rb->SetVelocity({0, 0});
        c->setMove = false;
        c->PlayAnim("idle", true);
    } else {
        // Clearing the flag still matters here: FixedUpdate would otherwise resume the walk on
        // landing.
        c->setMove = false;  // momentum in the air is kept
    }
    if (c->setChooseMainPlay) Time_Sleep(true);
}

void ControllGameplay::FixedUpdate() {
    if (!alive) return;
    CharacterBase* c = characterBase.Get();
    if (!c || !c->setGround || !c->Alive || !c->setMove) return;
    qe::Rigidbody2D* rb = c->Rig.Get();
    if (!rb) return;
    // Speed is scaled by the step length, so a speed of 200 with a 0.02 s step and forwardVal -1
    // gives -4 horizontally. The vertical part is passed through to keep falls and jumps
    // unaffected.
    rb->SetVelocity({qe::Time::fixedDeltaTime() * float(forwardVal) * float(c->speed), rb->velocity.y});
}

// Whatever killed the controlled figure, the player gets the main character
// back; only the main character's own death ends the level.
void ControllGameplay::HandBackFrom(CharacterBase& dead) {
    // The caller must have cleared Alive on the dead figure first, or nothing happens. A figure
    // that was not under control leaves control where it is.
    CharacterBase* main = characterBaseMain.Get();
    if (characterBase.Get() == &dead && main && main != &dead && !dead.Alive && main->Alive) chooseMain();
}

void ControllGameplay::actionSkill() {
    if (!alive) return;
    if (CharacterBase* c = characterBase.Get()) c->Skill();
}

void ControllGameplay::pause() {
    if (CharacterBase* c = characterBase.Get()) {
        // The walk is ended here because _OffMove returns early once alive is false. The
        // references are kept, so start can carry on with the same figure, though walking again
        // takes a new press.
        c->setMove = false;
        c->PlayAnim("idle", true);
    }
    alive = false;
    setControll = false;
}

void ControllGameplay::start() {
    alive = true;
    setControll = true;
    if (CharacterBase* c = characterBase.Get()) {
        qe::Vec3 p = c->transform().position();
        // Restores only the depth to the figure's starting value; x and y stay where it stands.
        c->transform().SetPosition({p.x, p.y, c->posZStart});
    }
}

void ControllGameplay::setStop() {
    if (!alive) return;
    alive = false;
    // With both references dropped, start alone has no figure to drive; StartChoosePlayer must
    // supply one.
    characterBase.Reset();
    characterBaseMain.Reset();
}

void ControllGameplay::Time_Sleep(bool val) {
    // Stopping the old timer first keeps at most one running, so each release counts the full
    // kSleepAfter again. Passing false only cancels.
    StopSequence(sleep_);
    if (val && isActiveAndEnabled()) sleep_ = StartSequence(SleepTimer());
}

qe::Sequence ControllGameplay::SleepTimer() {
    co_await qe::WaitSeconds(kSleepAfter);
    // Looked up after the wait, since the main figure may have died, changed or vanished
    // meanwhile.
    CharacterBase* main = characterBaseMain.Get();
    if (main && main->Alive && !main->HaveUmbru && !main->IsChildBubble) main->PlayAnim("sleep", true);
}

}  // namespace quillo
