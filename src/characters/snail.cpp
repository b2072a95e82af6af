/*
 * Crawls a snail along a fixed polyline and carries bodies by making them children of its
 * transform. Awake reads the path, Press starts a tween that moves at_ and the local position, and
 * Finish frees the snail for the next tap. The trigger callbacks take riders on and let them go,
 * while OnTriggerEnter2D and FixedUpdate both report other contacts to Touched. Once Touched sets
 * dying_, the crawl stops and DieSequence puts the riders back in the level before the object is
 * destroyed.
 */
#include "characters/snail.hpp"

#include <cmath>

#include "characters/route_points.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tweens.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Snail::Describe(qe::Describer<Snail>& d) {
    d.Field("pathPoints", &Snail::pathPoints)
        .Field("duration", &Snail::duration)
        .Field("active", &Snail::active)
        .Field("flipMove", &Snail::flipMove)
        .Field("Die", &Snail::Die)
        .Field("Happy", &Snail::Happy)
        .Field("Idle", &Snail::Idle)
        .Field("Skill", &Snail::Skill)
        .Op("Press", &Snail::Press)
        .Op("OnCompleteLevel", &Snail::OnCompleteLevel);
}
QE_REGISTER_COMPONENT(Snail, "Snail");

namespace {
bool Rides(const qe::GameObject& go) {
    return go.CompareTag(Keysave::StoneBig) || go.CompareTag(Keysave::player) ||
           go.CompareTag(Keysave::star) || go.CompareTag(Keysave::treasure);
}
// A collider may belong to a child of its body. The whole body has to change parent, so the
// attached rigidbody's object comes first.
qe::GameObject& BodyOf(const qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}
}  // namespace

void Snail::Awake() {
    Anim.Reset(gameObject().GetComponentInChildren<qe::SkeletonAnimation>(true));
    points_.clear();
    PathItemFly route;
    route.Paths = pathPoints;
    // The markers are read once, so moving one later does not change the path.
    points_ = RoutePoints::Of(route);
}

void Snail::Start() {
    // The callback holds a Ref instead of a bare pointer, so it does nothing once the snail is
    // gone.
    qe::Ref<Snail> self(this);
    won_.Subscribe([self] {
        if (Snail* s = self.Get()) s->OnCompleteLevel();
    });
    Play(Idle);
}

void Snail::OnDisable() {
    won_.Unsubscribe();
}

void Snail::OnCompleteLevel() {
    if (!dying_) Play(Happy);
}

void Snail::Play(const std::string& name) {
    if (qe::SkeletonAnimation* s = Anim.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, name, true);
}

void Snail::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void Snail::Press() {
    // Only Finish clears active, so a tap in mid-crawl is ignored. A path needs at least two
    // points.
    if (active || dying_ || points_.size() < 2) return;
    active = true;
    StopSequence(playSound);
    playSound = StartSequence(MoveSound());
    Play(Skill);
    const float from = at_, to = flipMove ? 0.0f : 1.0f;
    qe::Ref<Snail> self(this);
    const std::vector<qe::Vec3> pts = points_;
    // The time scales with the share of the path to cover: from 0 to 1 the factor is 1, so a full
    // crawl takes the whole duration, 3 seconds by default.
    pathTween_ = qe::Tweens::Value(
                     qe::TweenTarget(transform()), from, to, duration * std::abs(to - from),
                     [self, pts](float t) {
                         if (Snail* s = self.Get()) {
                             s->at_ = t;
                             const qe::Vec3 p = RoutePoints::Along(pts, t);
                             // Along returns z = 0, so the snail's own z is put back to keep its
                             // depth.
                             s->transform().SetLocalPosition({p.x, p.y, s->transform().localPosition().z});
                         }
                     })
                     ->SetEase(qe::Ease::Linear)
                     ->OnComplete([self] {
                         if (Snail* s = self.Get()) s->Finish();
                     });
    // Names the direction of the next tap; the running tween already has its own target.
    flipMove = !flipMove;
}

void Snail::Finish() {
    active = false;
    pathTween_.reset();
    Play(Idle);
    StopSequence(playSound);
}

// Has no end of its own: Finish or Touched must stop it through playSound, or the sound would
// repeat after the crawl.
qe::Sequence Snail::MoveSound() {
    for (;;) {
        if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->VW_KP_GP_SnaiMove);
        co_await qe::WaitSeconds(0.2);
    }
}

// A snail without a parent counts as active and still takes riders.
bool Snail::ParentActive() const {
    const qe::Transform* p = transform().parent();
    return !p || p->gameObject().activeInHierarchy();
}

void Snail::OnTriggerEnter2D(qe::Collider2D& other) {
    if (dying_) return;
    const qe::GameObject& go = other.gameObject();
    if (Rides(go)) {
        qe::GameObject& body = BodyOf(other);
        // A body may enter the trigger below the shell; OnTriggerStay2D then takes it on once it
        // is high enough.
        if (ParentActive() && body.transform().parent() != &transform() && OnShell(body))
            body.transform().SetParent(&transform());
        return;
    }
    Touched(go);
}

void Snail::Touched(const qe::GameObject& go) {
    if (dying_) return;
    if (go.CompareTag(Keysave::lava)) {
        if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->soundLava);
    } else if (!go.CompareTag(Keysave::Enemy)) {
        return;
    }
    // Set before the sequence starts, so that OnCompleteLevel can no longer put Happy over the
    // dying pose.
    dying_ = true;
    // A tween left running would go on moving the snail, and its end would let Finish play Idle.
    if (pathTween_) pathTween_->Kill();
    pathTween_.reset();
    StopSequence(playSound);
    active = true;  // taps do nothing any more
    StartSequence(DieSequence());
}

// The snail's body is kinematic: physics reports no contact with what stands
// still (a worm in its burrow, a lava sensor), so it looks around its foot.
void Snail::FixedUpdate() {
    if (dying_) return;
    const qe::Vec3 p = transform().position();
    // The centre is raised by the radius, so the circle's lowest point is the snail's origin: at y
    // = 2 it spans 2.0 to 2.6.
    for (qe::Collider2D* hit : qe::Physics2D::OverlapCircleAll({p.x, p.y + kFootRadius}, kFootRadius)) {
        if (hit->attachedRigidbody()) continue;  // moving bodies meet the triggers themselves
        Touched(hit->gameObject());
        if (dying_) return;
    }
}

qe::Sequence Snail::DieSequence() {
    Play(Die);
    co_await qe::WaitSeconds(kGoneAfter);
    // What rode on the shell stays in the level.
    for (int i = transform().childCount() - 1; i >= 0; --i) {
        // Counting down keeps the remaining indices valid while SetParent takes children out of
        // the list.
        qe::Transform* c = transform().GetChild(i);
        if (Rides(c->gameObject())) c->SetParent(transform().parent());
    }
    qe::Destroy(&gameObject());
}

// The snail's triggers also watch its foot for lava and enemies; only what is
// up on the shell rides.
bool Snail::OnShell(const qe::GameObject& body) const {
    const qe::Vec3 p = body.transform().position(), s = transform().position();
    // Measured in world space. For a snail at (0,0), y must be at least 0.85 and x between -0.23
    // and 0.67; there is no upper limit on y.
    return p.y >= s.y + kShellTop - 0.15f && std::abs(p.x - (s.x + kShellX)) <= kShellHalfWidth;
}

void Snail::OnTriggerStay2D(qe::Collider2D& other) {
    if (dying_ || !Rides(other.gameObject()) || !ParentActive()) return;
    qe::GameObject& body = BodyOf(other);
    if (body.transform().parent() != &transform() && OnShell(body)) body.transform().SetParent(&transform());
}

void Snail::OnTriggerExit2D(qe::Collider2D& other) {
    if (!Rides(other.gameObject()) || !ParentActive()) return;
    qe::GameObject& body = BodyOf(other);
    // Leaving one trigger is not enough: a body still above the shell stays a rider. One that has
    // left it goes to the snail's parent, not to the parent it had before.
    if (body.transform().parent() == &transform() && !OnShell(body))
        body.transform().SetParent(transform().parent());
}

}  // namespace quillo
