/*
 * Plays "xuat_hien" once on Start and switches to a looping "idle" when it completes.
 */
#include "elements/anim_name.hpp"

#include "platform/anim/skeleton_animation.hpp"

namespace quillo {

void AnimName::Describe(qe::Describer<AnimName>& d) {
    d.Field("sa", &AnimName::sa);
}
QE_REGISTER_COMPONENT(AnimName, "AnimName");

void AnimName::OnEnable() {
    HookCompletion();
}

// Tried on enable and again in Start, before the animation is set, in case the state was not ready
// the first time; hooked_ keeps the handler single.
void AnimName::HookCompletion() {
    qe::SkeletonAnimation* s = sa.Get();
    if (hooked_ || !s || !s->state()) return;
    hooked_ = true;
    qe::Ref<qe::SkeletonAnimation> skel = sa;
    s->state()->onComplete.Add([skel](qe::TrackEntry* e) {
        if (!e || e->animationName() != "xuat_hien") return;
        if (qe::SkeletonAnimation* k = skel.Get(); k && k->state()) k->state()->SetAnimation(0, "idle", true);
    });
}

void AnimName::Start() {
    HookCompletion();
    if (qe::SkeletonAnimation* s = sa.Get(); s && s->state()) s->state()->SetAnimation(0, "xuat_hien", false);
}

}  // namespace quillo
