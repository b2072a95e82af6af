/*
 * Steps a figure through a list of animation names on a timer, looping each until the next is due,
 * and writes the current name to a label. Update moves the index and the clock; Show turns the
 * index into a name and applies it.
 */
#include "app/testbed/animation_cycler.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

void AnimationCycler::Describe(qe::Describer<AnimationCycler>& d) {
    d.Field("animations", &AnimationCycler::animations)
        .Field("seconds", &AnimationCycler::seconds)
        .Field("startAt", &AnimationCycler::startAt)
        .Field("label", &AnimationCycler::label)
        .Field("labelPrefix", &AnimationCycler::labelPrefix);
}
QE_REGISTER_COMPONENT(AnimationCycler, "AnimationCycler");

void AnimationCycler::Start() {
    index_ = startAt;
    Show();
}

void AnimationCycler::Update() {
    clock_ += qe::Time::deltaTime();
    if (clock_ < seconds || animations.empty()) return;
    clock_ = 0;
    ++index_;
    Show();
}

void AnimationCycler::Show() {
    if (animations.empty()) return;
    // The index is never wrapped where it is stored, so the modulo does it here: with 3 names,
    // index 4 plays the second.
    const std::string& name = animations[size_t(index_) % animations.size()];
    if (auto* fig = gameObject().GetComponent<qe::SkeletonAnimation>()) fig->state()->SetAnimation(0, name, true);
    if (qe::Text* t = label.Get()) t->SetText(labelPrefix + name);
}

}  // namespace quillo
