/*
 * Runs a selectable figure from waking to death. Awake clears the flags and finds the body and
 * skeleton; Start then hooks the figure to the hub's gravity switch and the skeleton's completion
 * event, and turns it to its facing. From there trigger contacts drive it: they keep lstGround,
 * the supports being touched, and setGround follows from that list and decides between landing and
 * the jump pose. Clearing Alive makes the contact handlers return at once, so the support state
 * stays as it was at death.
 */
#include "characters/character_base.hpp"

#include <algorithm>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/dynamic_call.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void CharacterBase::Describe(qe::Describer<CharacterBase>& d) {
    d.Field("TypeForword", &CharacterBase::TypeForword)
        .Field("IconSkin", &CharacterBase::IconSkin)
        .Field("Portrait", &CharacterBase::Portrait)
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
        .Field("skinShown", &CharacterBase::skinShown)
        .Op("PlayAnim", &CharacterBase::PlayAnim)
        .Op("ChoosePlay", &CharacterBase::ChoosePlay)
        .Op("Skill", &CharacterBase::Skill)
        .Op("Die", &CharacterBase::Die)
        .Op("DieEnemy", &CharacterBase::DieEnemy)
        .Op("time_Jump", &CharacterBase::time_Jump)
        .Op("JumpBB", &CharacterBase::JumpBB)
        .Op("soundJump", &CharacterBase::soundJump)
        .Op("UnderGround", &CharacterBase::UnderGround)
        .Op("ChangeSkin", &CharacterBase::ChangeSkin)
        .Op("RotationFollowGravity", &CharacterBase::RotationFollowGravity)
        .Op("GetSkinIndex", &CharacterBase::GetSkinIndex)
        .Op("effectDie", &CharacterBase::effectDie);
}
QE_REGISTER_COMPONENT(CharacterBase, "CharacterBase");

namespace {
AudioManager* Audio() {
    return AudioManager::Instance;
}
ControllGameplay* Control() {
    return ControllGameplay::Instance;
}
}  // namespace

// Enter, stay and exit all ask this one test. If they disagreed on a tag, a support could be
// listed on entry and never taken off again.
bool CharacterBase::IsSupport(const std::string& tag) {
    return tag == Keysave::ground || tag == Keysave::stone || tag == Keysave::stone_hot ||
           tag == Keysave::StoneBig;
}

void CharacterBase::Awake() {
    setFirstGroundColection = setChooseMainPlay = setMove = setChoosePlay = false;
    Alive = true;
    Rig.Reset(gameObject().GetComponent<qe::Rigidbody2D>());
    sa.Reset(gameObject().GetComponentInChildren<qe::SkeletonAnimation>(true));
    if (auto* s = sa.Get()) scaleSa = s->transform().localScale();
}

void CharacterBase::OnEnable() {
    posZStart = transform().position().z;
    // A figure switched off and on again (a portal, a carrier) keeps following
    // the gravity switch; the first subscription is made on the first frame.
    if (setUp_) SubscribeGravity();
}

void CharacterBase::Start() {
    // From here on OnEnable subscribes by itself. The OnEnable that runs before the first frame
    // finds this false and leaves the subscription to the next line.
    setUp_ = true;
    SubscribeGravity();
    if (auto* s = sa.Get()) {
        // The figures' art already faces left, the pose the mirrored start gave
        // the original art; facing below is done by the x scale alone.
        s->flipX = false;
        // Comes before RegisterComplete and PlayAnim, so the handler and the idle pose go on the
        // state this call leaves behind.
        s->Initialize(true);
    }
    RegisterComplete();
    PlayAnim("idle", true);
    forw = TypeForword == typeForword::Right ? 1 : -1;
    if (auto* s = sa.Get()) {
        qe::Vec3 sc = s->transform().localScale();
        // The art faces left, so Right needs a negative x: a scale of 0.5 becomes -0.5 for Right
        // (forw 1) and stays 0.5 for Left (forw -1). It multiplies the current scale, so a second
        // run would turn a Right figure back.
        s->transform().SetLocalScale({sc.x * float(-forw), sc.y, 1});
    }
    // Only ends a lent skin whose time is up; it puts nothing on the skeleton.
    GetSkinIndex();
}

void CharacterBase::OnDisable() {
    UnsubscribeGravity();
}

void CharacterBase::OnDestroy() {
    UnsubscribeGravity();
}

void CharacterBase::SubscribeGravity() {
    CanvasManager* hub = CanvasManager::Instance;
    // A second subscription would flip the figure twice per switch, which cancels out. The handle
    // is empty again once UnsubscribeGravity has run, so OnEnable can subscribe anew.
    if (!hub || gravityHub_) return;
    gravityHub_.Reset(hub);
    // The handler holds a Ref and not this, so a call that comes after the figure is gone does
    // nothing.
    qe::Ref<CharacterBase> self(this);
    gravityId_ = hub->SetGravityScale.Add([self] {
        if (CharacterBase* c = self.Get()) c->RotationFollowGravity();
    });
}

void CharacterBase::UnsubscribeGravity() {
    // Removed from the hub it was added to: a later hub's ids mean other handlers.
    if (CanvasManager* hub = gravityHub_.Get()) hub->SetGravityScale.Remove(gravityId_);
    gravityHub_.Reset();
}

void CharacterBase::RegisterComplete() {
    qe::SkeletonAnimation* s = sa.Get();
    if (!s) return;
    qe::AnimationState* st = s->state();
    if (!st) return;
    // The id means something only to the skeleton that gave it out, so the old handler is removed
    // only when that skeleton is still the current one. Registering twice thus leaves one handler.
    if (completeOn_.Get() == s) st->onComplete.Remove(completeId_);
    qe::Ref<CharacterBase> self(this);
    completeId_ = st->onComplete.Add([self](qe::TrackEntry* e) {
        if (CharacterBase* c = self.Get()) c->Complete(e);
    });
    completeOn_.Reset(s);
}

void CharacterBase::PlayAnim(const std::string& nameAnim, bool loop) {
    if (IsChildBubble) return;
    if (auto* s = sa.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, nameAnim, loop);
}

void CharacterBase::ChoosePlay() {
    // Set before the control layer is told, so ChoosePlayer already finds it true. Land also reads
    // it to choose the walk pose.
    setChoosePlay = true;
    if (ControllGameplay* cg = Control()) cg->ChoosePlayer(&gameObject());
}

void CharacterBase::soundJump() {
    if (AudioManager* a = Audio()) a->soundJumpCharacter(IconSkin);
}

// ---- contacts ----

void CharacterBase::OnTriggerEnter2D(qe::Collider2D& other) {
    OnTriggerEnter_2D(other);
}
void CharacterBase::OnTriggerStay2D(qe::Collider2D& other) {
    OnTriggerStay_2D(other);
}
void CharacterBase::OnTriggerExit2D(qe::Collider2D& other) {
    OnTriggerExit_2D(other);
}
void CharacterBase::OnCollisionEnter2D(qe::Collision2D& c) {
    // The Alive test sits here, so an OnCollision2D override reached through this hook runs only
    // for a living figure.
    if (Alive) OnCollision2D(c);
}

void CharacterBase::OnCollision2D(qe::Collision2D&) {}

void CharacterBase::Land() {
    // A figure that is not moving goes to idle and reports Time_Sleep(true). A moving one walks
    // only if it is the chosen one; otherwise it keeps its pose.
    if (!setMove) {
        PlayAnim("idle", true);
        if (ControllGameplay* cg = Control()) cg->Time_Sleep(true);
    } else if (setChoosePlay) {
        PlayAnim("walk", true);
    }
    AudioManager* audio = Audio();
    if (audio) audio->muteAudioFoot(false);
    // The first landing is silent and only sets the flag; later ones play the fall sound.
    if (setFirstGroundColection) {
        if (audio) audio->PlaySound(audio->soundFall);
    } else {
        setFirstGroundColection = true;
    }
}

void CharacterBase::OnTriggerEnter_2D(qe::Collider2D& collider) {
    if (!Alive) return;
    qe::GameObject& other = collider.gameObject();
    const std::string& tag = other.tag;
    if (tag == Keysave::ground) {
        if (!setGround) Land();
        setGround = setCollisionGround = true;
    } else if (IsSupport(tag)) {
        // setCollisionGround tells whether the last support met was plain ground, and it survives
        // leaving that ground. Going through the air from ground to a stone therefore runs Land,
        // while stone to stone only sets the flags.
        if (setCollisionGround && !setGround) Land();
        setCollisionGround = false;
        setGround = true;
    }
    // Listed at once rather than from the next stay: a support entered in the
    // step another one is left must keep the figure grounded.
    if (IsSupport(tag) &&
        std::none_of(lstGround.begin(), lstGround.end(), [&](auto& r) { return r == &other; }))
        lstGround.emplace_back(&other);

    if (tag == Keysave::animEndWin) {
        // The win pose is set and then Alive drops, so later contacts cannot replace it. A figure
        // with setChooseMainPlay set passes through unchanged.
        if (!setChooseMainPlay) {
            PlayAnim("win", true);
            Alive = false;
        }
    } else if (tag == Keysave::animEndLose) {
        Alive = false;
    }
}

void CharacterBase::OnTriggerStay_2D(qe::Collider2D& collider) {
    if (!Alive) return;
    qe::GameObject& other = collider.gameObject();
    if (!IsSupport(other.tag)) return;
    // Repeats the bookkeeping for as long as the contact lasts, but without Land, so no landing
    // pose or sound comes from here. With two supports touched, the last call decides
    // setCollisionGround.
    setGround = true;
    setCollisionGround = other.tag == Keysave::ground;
    if (std::none_of(lstGround.begin(), lstGround.end(), [&](auto& r) { return r == &other; }))
        lstGround.emplace_back(&other);
}

void CharacterBase::OnTriggerExit_2D(qe::Collider2D& collider) {
    if (!Alive) return;
    qe::GameObject& other = collider.gameObject();
    const std::string& tag = other.tag;
    if (!IsSupport(tag)) return;
    // Supports destroyed meanwhile leave empty handles behind; they touch nothing.
    std::erase_if(lstGround, [&](const qe::Ref<qe::GameObject>& r) { return !r || r == &other; });
    if (tag == Keysave::ground) {
        // Must be read before setGround is cleared below. Example: stepping off ground while a
        // stone is still listed leaves one entry, so the figure stays grounded and no jump pose is
        // planned.
        if (setGround && setCollisionGround && lstGround.empty())
            Invoke("time_Jump", kJumpPoseDelay, [this] { time_Jump(); });
        if (lstGround.empty()) setGround = false;
        if (ControllGameplay* cg = Control()) cg->Time_Sleep(false);
    } else if (lstGround.empty()) {
        // Leaving a stone clears the flag but plans no jump pose; that belongs to plain ground.
        setGround = false;
    }
}

void CharacterBase::time_Jump() {
    // Asked again because the call comes 0.1 s after the ground was left: a figure that met a
    // support meanwhile, or died, keeps its pose.
    if (!setGround && Alive) PlayAnim("jump1", true);
}

void CharacterBase::JumpBB() {
    if (!Alive) return;
    // Idle has to be set before the flag, because PlayAnim ignores every call while IsChildBubble
    // is true.
    PlayAnim("idle", true);
    IsChildBubble = true;
}

void CharacterBase::Complete(qe::TrackEntry*) {}

// ---- body ----

void CharacterBase::UnderGround() {
    if (auto* s = sa.Get()) s->sortingOrder = 0;
    qe::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, -1});
    // With gravity at zero, a later RotationFollowGravity still mirrors the figure but its sign
    // change leaves the pull at zero.
    if (auto* rb = Rig.Get()) rb->gravityScale = 0;
}

void CharacterBase::RotationFollowGravity() {
    qe::Vec3 s = transform().localScale();
    // Each call undoes the one before: y scale 1 and gravity 3 become -1 and -3, then 1 and 3
    // again. The handler must therefore run exactly once per switch.
    transform().SetLocalScale({s.x, -s.y, s.z});
    if (auto* rb = Rig.Get()) rb->gravityScale = -rb->gravityScale;
}

// ---- skins ----

void CharacterBase::ChangeSkin() {
    qe::SkeletonAnimation* s = sa.Get();
    if (!s) return;
    // With nothing stored this gives 0 and so "Skin0"; a stored 3 gives "Skin3".
    const int index = qe::Prefs::GetInt(Keysave::SkinKey(IconSkin), 0);
    skinShown = "Skin" + std::to_string(index);
    if (!s->SetSkin(skinShown)) {
        // SetSkin has said which name was missing; skin 0 every figure has.
        qe::LogError("CharacterBase on " + gameObject().name + ": stored skin " + std::to_string(index) +
                     " not in the skeleton, showing Skin0");
        s->SetSkin("Skin0");
        skinShown = "Skin0";
    }
    // The slots are reset after the skin is set, so they take their attachments from the new skin;
    // ApplyNow then works from the reset slots.
    if (qe::Skeleton* sk = s->skeleton()) sk->SetSlotsToSetupPose();
    s->ApplyNow();
}

double CharacterBase::GetDateSkin(int val) {
    return DateStamp::ElapsedSeconds(val);
}

void CharacterBase::GetSkinIndex() {
    const int m = IconSkin;
    const int s = qe::Prefs::GetInt(Keysave::SkinAdsKey(m), 0);
    if (s == 0) return;
    const double left = qe::Prefs::GetFloat(Keysave::TimeSkinAdsKey(m), 0.f);
    // The stored value is the seconds granted. With 600 granted and 250 elapsed, 350 are left and
    // the loan stands; at 600 elapsed nothing is left and it ends below.
    if (left - GetDateSkin(m) > 0) return;
    qe::Prefs::Group one;  // the loan ends whole or not at all
    qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, s), 0);
    qe::Prefs::SetFloat(Keysave::TimeSkinAdsKey(m), 0.f);
    qe::Prefs::SetInt(Keysave::SkinAdsKey(m), 0);
    // Puts the worn skin back to 0 in the store; the skeleton shows it when ChangeSkin next runs.
    qe::Prefs::SetInt(Keysave::SkinKey(m), 0);
}

// ---- deaths ----

void CharacterBase::effectDie() {
    if (IconSkin != 2) return;
    qe::Vec3 p = transform().position();
    CallIfPresent("EffectMove", "animateVodoroDie", {p.x, p.y, p.z});
}

void CharacterBase::Skill() {
    // Switching the object off also runs OnDisable, which drops the gravity subscription; OnEnable
    // takes it up again if the object returns.
    gameObject().SetActive(false);
}

// Does not test Alive itself; DragDown does so before it gets here. A subclass can replace this,
// but DieEnemy will still use this version.
void CharacterBase::Die() {
    effectDie();
    if (AudioManager* audio = Audio()) {
        audio->muteAudioFoot(false);
        audio->soundDieCharacter(IconSkin);
    }
    Alive = false;
    gameObject().SetLayer(kDeadFigureLayer);
}

void CharacterBase::DieEnemy() {
    PlayAnim("hurt", false);
    // The qualified name skips a subclass's Die, so a subclass that needs its own steps in an
    // enemy death must override DieEnemy as well.
    CharacterBase::Die();
}

}  // namespace quillo
