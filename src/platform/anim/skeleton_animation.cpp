/*
 * Runs an animated figure on a scene object. Initialize loads the data, builds the state and
 * skeleton and poses them once; Update then advances the state, and ApplyNow turns it into the
 * bone poses that CollectQuads reads. Awake, Start or the first call of skeleton() or state() may
 * trigger the initialisation, with initialized_ recording that it was tried.
 */
#include "platform/anim/skeleton_animation.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/time/time.hpp"

namespace qe {

QE_REGISTER_COMPONENT(SkeletonAnimation, "SkeletonAnimation");

void SkeletonAnimation::Describe(Describer<SkeletonAnimation>& d) {
    d.Field("skeletonDataName", &SkeletonAnimation::skeletonDataName_)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .Field("flipX", &SkeletonAnimation::flipX);
    d.Op("Initialize", &SkeletonAnimation::Initialize);
    d.Op("SetSkin", &SkeletonAnimation::SetSkin);
    d.Op("ApplyNow", &SkeletonAnimation::ApplyNow);
}

// A figure made in code gets its data name after AddComponent; it then
// initialises at Start or on first use instead of failing here.
void SkeletonAnimation::Awake() {
    if (!skeletonDataName_.empty()) Initialize(false);
}

void SkeletonAnimation::Start() {
    if (!initialized_) Initialize(false);
}

void SkeletonAnimation::Initialize(bool overwrite) {
    // A failed load leaves the figure initialised but not valid, so calling this again retries,
    // while Start and the accessors test initialized_ alone and do not.
    if (initialized_ && !overwrite && valid()) return;
    if (state_ && state_->raisingEvents()) {
        // Moving the pointer keeps the state that is raising events alive at its address; the
        // assignment to state_ below would otherwise destroy it in the middle of its own call.
        oldStates_.push_back(std::move(state_));
        oldSkeletons_.push_back(std::move(skeleton_));
    }
    initialized_ = true;
    skeleton_.reset();
    auto data = SkeletonData::Load(skeletonDataName_);
    // Made even when the data is null, so state() has an object to return after a failed load.
    state_ = std::make_unique<AnimationState>(data);
    if (!data) {
        LogError("SkeletonAnimation on " + gameObject().name + ": no skeleton data \"" + skeletonDataName_ +
                 "\"");
        return;
    }
    skeleton_ = std::make_unique<Skeleton>(data);
    skeleton_->flipX = flipX;
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    skeleton_->SetToSetupPose();
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // The skeleton's constructor computed world poses before flipX was set, so they are refreshed
    // here, ahead of the first Update.
    ApplyNow();
}

Skeleton* SkeletonAnimation::skeleton() {
    if (!initialized_) Initialize(false);
    return skeleton_.get();
}

AnimationState* SkeletonAnimation::state() {
    if (!initialized_) Initialize(false);
    return state_.get();
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
    Skeleton* s = skeleton();
    if (!s) {
        LogError("SkeletonAnimation on " + gameObject().name + ": SetSkin(\"" + name +
                 "\") without skeleton data");
        return false;
    }
    return s->SetSkin(name);
}

void SkeletonAnimation::ApplyNow() {
    if (!skeleton_ || !state_) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    if (!state_ || state_->raisingEvents()) return;
    oldStates_.clear();
    oldSkeletons_.clear();
    if (!skeleton_) return;
    state_->Update(Time::deltaTime() * timeScale);
    ApplyNow();
}

void SkeletonAnimation::CollectQuads(std::vector<SkeletonQuad>& out) const {
    if (!skeleton_) return;
    const Pose2D object = transform().WorldPose();
    const Color tint = skeleton_->color;
    for (const Slot& slot : skeleton_->slots()) {
        const RegionAttachment* a = slot.attachment;
        if (!a) continue;
        // Read from right to left: the attachment's offset within its bone, then the bone within
        // the figure, then the object in the world.
        const Pose2D m = object * skeleton_->bones()[size_t(slot.bone)].world *
                         Pose2D::From({a->x, a->y}, a->rotation, {a->scaleX, a->scaleY});
        // The region is centred on its attachment point: a 0.6 by 0.8 region has corners at plus
        // or minus 0.3 and 0.4, listed around its edge.
        const float hw = a->width * 0.5f, hh = a->height * 0.5f;
        SkeletonQuad q;
        q.region = a->region;
        q.corners = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}), m.Apply({-hw, hh})};
        q.color = {tint.r * slot.color.r, tint.g * slot.color.g, tint.b * slot.color.b,
                   tint.a * slot.color.a};
        out.push_back(std::move(q));
    }
}

}  // namespace qe
