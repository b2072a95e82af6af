/*
 * Runs the animations and sounds of the finish prop through one skeleton track: "close" on Start,
 * "open" on Open, and "idle" once "open" completes. The step to "idle" comes from a completion
 * handler that is added once to the skeleton's animation state. Ground contacts are counted apart
 * from this, only to silence the first.
 */
#include "elements/anim_finish.hpp"

#include "elements/chest_burst.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/physics/collision2d.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

AnimFinish* AnimFinish::Instance = nullptr;

void AnimFinish::Describe(qe::Describer<AnimFinish>& d) {
    d.Field("setFirstGroundColection", &AnimFinish::setFirstGroundColection)
        .Field("sa", &AnimFinish::sa)
        .Field("setChest", &AnimFinish::setChest)
        .Op("Open", &AnimFinish::Open);
}
QE_REGISTER_COMPONENT(AnimFinish, "AnimFinish");

namespace {
void PlayGameSound(std::string AudioManager::*clip) {
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->*clip);
}
}  // namespace

void AnimFinish::Awake() {
    setFirstGroundColection = false;
    // The first one awake keeps the slot, and OnDestroy clears it only if this object holds it.
    if (!Instance) Instance = this;
}

void AnimFinish::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnimFinish::OnEnable() {
    HookCompletion();
}

// Called from both OnEnable and Start, since the animation state may not exist yet at the first
// call. The hooked_ flag stops a second handler from being added on a later enable.
void AnimFinish::HookCompletion() {
    qe::SkeletonAnimation* s = sa.Get();
    if (hooked_ || !s || !s->state()) return;
    hooked_ = true;
    qe::Ref<qe::SkeletonAnimation> skel = sa;
    s->state()->onComplete.Add([skel](qe::TrackEntry* e) {
        // Only "open" leads on to "idle"; the end of "close" leaves the prop shut.
        if (!e || e->animationName() != "open") return;
        if (qe::SkeletonAnimation* k = skel.Get(); k && k->state()) k->state()->SetAnimation(0, "idle", true);
    });
}

void AnimFinish::Start() {
    HookCompletion();  // the skeleton may have woken after this component was enabled
    if (qe::SkeletonAnimation* s = sa.Get(); s && s->state()) s->state()->SetAnimation(0, "close", false);
}

void AnimFinish::Open() {
    if (setChest) PlayGameSound(&AudioManager::soundOpenChest);
    if (qe::SkeletonAnimation* s = sa.Get(); s && s->state()) s->state()->SetAnimation(0, "open", false);
    if (ChestBurst* burst = gameObject().GetComponent<ChestBurst>()) burst->Play();
}

void AnimFinish::OnCollisionEnter2D(qe::Collision2D& c) {
    // Contacts with anything not tagged as ground neither sound nor use up the silent first
    // landing.
    if (!c.gameObject || !c.gameObject->CompareTag(Keysave::ground)) return;
    if (!setFirstGroundColection) {
        setFirstGroundColection = true;  // landing where the template put it makes no sound
        return;
    }
    PlayGameSound(&AudioManager::soundFall);
}

}  // namespace quillo
