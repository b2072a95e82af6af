#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Rigidbody2D;
class SkeletonAnimation;
class TrackEntry;
}  // namespace qe

namespace quillo {

class CanvasManager;

enum class typeForword { Left = 0, Right = 1 };

// Base of every figure the player can select: body, skeleton, facing, skin,
// support bookkeeping and the generic deaths; the flags here are what the
// control layer, the elements and the enemies read and write.
//
// The engine's contact hooks are forwarded to the virtual handlers below. A
// subclass with checks of its own overrides the engine hook and calls this
// class's version first, so supports are settled before lava or treasure.
class CharacterBase : public qe::Component {
public:
    typeForword TypeForword = typeForword::Right;
    int IconSkin = 0;
    // A HUD portrait of its own; empty: the portrait of character IconSkin in its worn skin.
    std::string Portrait;
    bool setTreasure = false;
    qe::Ref<qe::SkeletonAnimation> sa;
    qe::Vec3 scaleSa{1, 1, 1};
    qe::Ref<qe::Rigidbody2D> Rig;
    int speed = 70;
    bool setGround = false;
    bool setMove = false;
    bool setChoosePlay = false;
    bool setChooseMainPlay = false;
    qe::Ref<qe::GameObject> pointer;
    bool Alive = true;
    bool IsChildBubble = false;
    int forw = 1;
    float posZStart = 0;
    bool HaveUmbru = false;
    bool setCollisionGround = false;
    bool setFirstGroundColection = false;
    std::vector<qe::Ref<qe::GameObject>> lstGround;
    std::string skinShown;  // the skeleton skin ChangeSkin last put on (read by tools and tests)

    static constexpr int kDeadFigureLayer = 16;
    static constexpr float kJumpPoseDelay = 0.1f;

    void Awake() override;
    void OnEnable() override;
    // First-frame set-up shared by the figures; subclasses call it first.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine contact hooks, forwarded to the handlers below.
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    void OnCollisionEnter2D(qe::Collision2D& c) override;

    virtual void Skill();
    virtual void Die();
    virtual void DieEnemy();
    virtual void OnCollision2D(qe::Collision2D& collision);
    virtual void OnTriggerEnter_2D(qe::Collider2D& collider);
    virtual void OnTriggerExit_2D(qe::Collider2D& collider);
    virtual void time_Jump();
    virtual void JumpBB();
    // The figure's one animation-completion handler.
    virtual void Complete(qe::TrackEntry* trackEntry);

    void OnTriggerStay_2D(qe::Collider2D& collider);
    // Sets track 0 unless the figure is held in a bubble.
    void PlayAnim(const std::string& nameAnim, bool loop);
    void ChoosePlay();
    void soundJump();
    void UnderGround();
    void ChangeSkin();
    void RotationFollowGravity();
    void GetSkinIndex();
    double GetDateSkin(int val);
    void effectDie();

    static bool IsSupport(const std::string& tag);
    static void Describe(qe::Describer<CharacterBase>& d);

protected:
    // Landing on a support after being airborne.
    void Land();

private:
    void SubscribeGravity();
    void UnsubscribeGravity();
    void RegisterComplete();

    qe::Ref<CanvasManager> gravityHub_;
    qe::Event<>::Id gravityId_ = 0;
    qe::Ref<qe::SkeletonAnimation> completeOn_;
    int completeId_ = 0;
    bool setUp_ = false;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::typeForword, "Left", "Right");
