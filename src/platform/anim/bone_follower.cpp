/*
 * Keeps an object on a bone of a skeleton animation. Each LateUpdate() calls Follow(), which finds
 * the bone by name, carries its pose into world space and copies position and, if asked, rotation
 * and scale. It relies on bone->world having been computed already.
 */
#include "platform/anim/bone_follower.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(BoneFollower, "BoneFollower");

void BoneFollower::Describe(Describer<BoneFollower>& d) {
    d.Field("skeletonAnimation", &BoneFollower::skeletonAnimation)
        .Field("boneName", &BoneFollower::boneName)
        .Field("followRotation", &BoneFollower::followRotation)
        .Field("followScale", &BoneFollower::followScale);
    d.Op("Follow", std::function<void(BoneFollower&)>([](BoneFollower& f) { f.Follow(); }));
}

void BoneFollower::LateUpdate() {
    Follow();
}

bool BoneFollower::Follow() {
    SkeletonAnimation* sa = skeletonAnimation.Get();
    Skeleton* sk = sa ? sa->skeleton() : nullptr;
    Bone* bone = sk ? sk->FindBone(boneName) : nullptr;
    if (!bone) {
        std::string why = !sa   ? std::string("no skeleton animation")
                          : !sk ? std::string("skeleton animation without data")
                                : "no bone \"" + boneName + "\" in skeleton " + sk->data().name;
        // A failure that persists is logged once, not every frame; success clears the text, so a
        // later relapse is logged again.
        if (why != lastWarning_) LogError("BoneFollower on " + gameObject().name + ": " + why);
        lastWarning_ = std::move(why);
        return false;
    }
    lastWarning_.clear();

    const Pose2D m = sa->transform().WorldPose() * bone->world;
    Transform& t = transform();
    // The object keeps its own z, as bones are two-dimensional.
    t.SetPosition({m.tx, m.ty, t.position().z});
    if (followRotation) t.SetRotation(std::atan2(m.c, m.a) * kRad2Deg);
    if (followScale) {
        float sx = std::sqrt(m.a * m.a + m.c * m.c);
        float sy = sx > 1e-9f ? (m.a * m.d - m.b * m.c) / sx : 0;
        // World scale is divided by the parent's to get a local one: 3 under a parent of 2 gives
        // 1.5. A parent scale near zero skips the division.
        Vec2 ps = t.parent() ? t.parent()->lossyScale() : Vec2{1, 1};
        Vec3 ls = t.localScale();
        t.SetLocalScale(
            {std::fabs(ps.x) > 1e-9f ? sx / ps.x : sx, std::fabs(ps.y) > 1e-9f ? sy / ps.y : sy, ls.z});
    }
    return true;
}

}  // namespace qe
