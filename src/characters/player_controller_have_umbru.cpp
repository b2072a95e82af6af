/*
 * Adds an umbrella to the hero: picking one up lets it glide when it leaves the ground. Two props
 * stand for the umbrella, one for carrying and one for falling, and both follow bones of the
 * hero's skeleton. Leaving the ground schedules time_Jump, which starts the glide by changing
 * gravity and mass, and touching a support restores them. HaveUmbru, gliding_ and jumpSpring
 * together decide whether a jump glides and what a landing has to undo.
 */
#include "characters/player_controller_have_umbru.hpp"

#include "platform/anim/bone_follower.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void PlayerControllerHaveUmbru::Describe(qe::Describer<PlayerControllerHaveUmbru>& d) {
    d.Base("PlayerController")
        .Field("UmbruIdle", &PlayerControllerHaveUmbru::UmbruIdle)
        .Field("UmbruFalling", &PlayerControllerHaveUmbru::UmbruFalling)
        .Field("jumpSpring", &PlayerControllerHaveUmbru::jumpSpring)
        .Field("fallingScale", &PlayerControllerHaveUmbru::fallingScale);
}
QE_REGISTER_COMPONENT(PlayerControllerHaveUmbru, "PlayerControllerHaveUmbru");

namespace {
void Follow(qe::GameObject* prop, qe::SkeletonAnimation* figure, const char* bone) {
    if (!prop || !figure) return;
    // An existing follower is reused, so a prop never gets a second one from here.
    qe::BoneFollower* f = prop->GetComponent<qe::BoneFollower>();
    if (!f) f = prop->AddComponent<qe::BoneFollower>();
    f->skeletonAnimation.Reset(figure);
    f->boneName = bone;
}
}  // namespace

void PlayerControllerHaveUmbru::Start() {
    PlayerController::Start();
    HaveUmbru = false;
    gliding_ = false;
    if (qe::GameObject* idle = UmbruIdle.Get()) {
        idle->SetActive(false);
        if (idle->transform().childCount() > 0) {
            qe::Transform* art = idle->transform().GetChild(0);
            qe::Vec3 s = art->localScale();
            // Turns the art upside down relative to its current scale: (1, 1, 1) becomes (1, -1,
            // 1). Doing it twice would undo it.
            art->SetLocalScale({s.x, -s.y, s.z});
        }
    }
    if (qe::GameObject* falling = UmbruFalling.Get()) {
        falling->SetActive(false);
        if (falling->transform().childCount() > 0) {
            qe::Transform* art = falling->transform().GetChild(0);
            if (auto* anim = art->gameObject().GetComponent<qe::SkeletonAnimation>())
                if (qe::AnimationState* st = anim->state()) st->SetAnimation(0, "faling", true);
            // An absolute scale, unlike the flip above, so repeating it changes nothing.
            art->SetLocalScale({fallingScale, fallingScale, fallingScale});
        }
    }
    Follow(UmbruIdle.Get(), sa.Get(), "arm_R2");
    // Our skeletons name the head bone in lower case.
    Follow(UmbruFalling.Get(), sa.Get(), "head");
}

void PlayerControllerHaveUmbru::ShowUmbrella(bool falling) {
    if (qe::GameObject* f = UmbruFalling.Get()) f->SetActive(falling);
    // The two props are always set to opposite states, so the umbrella is not drawn twice.
    if (qe::GameObject* i = UmbruIdle.Get()) i->SetActive(!falling);
}

float PlayerControllerHaveUmbru::GravitySign() const {
    // A figure with a negative y scale falls upwards. Multiplying by this sign keeps that
    // direction when gliding starts and when it ends.
    return transform().localScale().y < 0 ? -1.0f : 1.0f;
}

void PlayerControllerHaveUmbru::OnCollision2D(qe::Collision2D& collision) {
    qe::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(Keysave::umbru)) return;
    CharacterBase* umbrella = other->GetComponent<CharacterBase>();
    // Only a figure with skin 3 counts as the umbrella, and a hero already holding one leaves the
    // next where it is.
    if (!umbrella || umbrella->IconSkin != 3 || HaveUmbru) return;
    HaveUmbru = true;
    ShowUmbrella(false);
    other->SetActive(false);
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
}

void PlayerControllerHaveUmbru::time_Jump() {
    // This runs after a delay, so the hero may have landed or died in the meantime; then there is
    // neither pose nor glide.
    if (setGround || !Alive) return;
    PlayAnim("jump1", true);
    // With jumpSpring set, the hero takes the jump pose but keeps its umbrella closed and its
    // normal fall.
    if (!HaveUmbru || jumpSpring) return;
    gliding_ = true;
    if (qe::Rigidbody2D* rb = Rig.Get()) {
        rb->gravityScale = kGlideGravity * GravitySign();
        rb->mass = kGlideMass;
        // Drops the speed gained before the umbrella opened, so the glide begins from rest.
        rb->SetVelocity({0, 0});
    }
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->ZQ_GP_Umbru);
    ShowUmbrella(true);
}

void PlayerControllerHaveUmbru::OnTriggerEnter_2D(qe::Collider2D& collider) {
    if (!Alive) return;
    const std::string& tag = collider.gameObject().tag;
    // Ground lands the hero whenever setGround is false; other supports also need
    // setCollisionGround.
    const bool lands = (tag == Keysave::ground && !setGround) ||
                       (IsSupport(tag) && tag != Keysave::ground && setCollisionGround && !setGround);
    // Any support ends a glide, also one the landing rule above lets pass
    // (a stone met while the last support left was a stone).
    if (HaveUmbru && IsSupport(tag) && (lands || gliding_)) {
        gliding_ = false;
        if (qe::Rigidbody2D* rb = Rig.Get()) {
            rb->gravityScale = GravitySign();
            // The mass becomes the carrying mass, not the one the hero had before it picked up the
            // umbrella.
            rb->mass = kCarryMass;
        }
        ShowUmbrella(false);
        // Cleared only while an umbrella is held, so the next jump can glide again.
        jumpSpring = false;
    }
    // Called last, so the landing test above sees setGround as it was before this contact.
    CharacterBase::OnTriggerEnter_2D(collider);
}

void PlayerControllerHaveUmbru::OnTriggerExit_2D(qe::Collider2D& collider) {
    if (!Alive) return;
    const std::string& tag = collider.gameObject().tag;
    if (tag == Keysave::ground) {
        // Scheduled before setGround is cleared, because the condition needs the old value.
        // time_Jump reads the flag again after the delay, which is how a quick landing cancels the
        // jump.
        if (setGround && setCollisionGround) Invoke("time_Jump", kJumpPoseDelay, [this] { time_Jump(); });
        setGround = false;
        if (ControllGameplay* cg = ControllGameplay::Instance) cg->Time_Sleep(false);
    } else if (IsSupport(tag)) {
        // Leaving another kind of support schedules no time_Jump, so no glide starts from here.
        setGround = false;
    }
}

void PlayerControllerHaveUmbru::OnTriggerExit2D(qe::Collider2D& other) {
    // Calls CharacterBase directly and so bypasses PlayerController's handler, including its
    // tutorial skip; setTreasure therefore has to be cleared here.
    CharacterBase::OnTriggerExit2D(other);
    if (!Alive) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == Keysave::treasure || tag == Keysave::jail) setTreasure = false;
}

}  // namespace quillo
