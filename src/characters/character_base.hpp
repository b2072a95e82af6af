#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace qe

namespace quillo {

enum class typeForword { Left = 0, Right = 1 };

// Base of every figure the player can select: body, skeleton, facing and the
// flags the control layer, the elements and the enemies read.
class CharacterBase : public qe::Component {
public:
    typeForword TypeForword = typeForword::Right;
    int IconSkin = 0;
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

    void Awake() override;
    void OnEnable() override;
    // Sets track 0 unless the figure is held in a bubble.
    void PlayAnim(const std::string& nameAnim, bool loop);
    void ChoosePlay();
    virtual void Skill();
    virtual void Die();
    virtual void DieEnemy();

    static void Describe(qe::Describer<CharacterBase>& d);
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::typeForword, "Left", "Right");
