/*
 * Moves a platform-like animal along a list of routes, one route per press, and lets certain
 * objects ride on it. Awake prepares the routes in both directions, Press starts a tween along the
 * current one, and Arrived ends the walk and settles which route comes next. Trigger callbacks and
 * a scan in FixedUpdate attach riders by parenting them to the moving part. The same FixedUpdate
 * compares touched rock with the previous step and reverses the tween when new rock turns up. The
 * active flag spans the whole walk, including a walk back.
 */
#include "characters/girafe_controller.hpp"

#include <algorithm>

#include "characters/route_points.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tweens.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void GirafeController::Describe(qe::Describer<GirafeController>& d) {
    d.Field("Girafe", &GirafeController::Girafe)
        .Field("LstTrans", &GirafeController::LstTrans)
        .Field("Speed", &GirafeController::Speed)
        .Field("IndexPath", &GirafeController::IndexPath)
        .Field("active", &GirafeController::active)
        .Field("flipMove", &GirafeController::flipMove)
        .Field("Idle", &GirafeController::Idle)
        .Field("Skill", &GirafeController::Skill)
        .Field("Happy", &GirafeController::Happy)
        .Op("Press", &GirafeController::Press)
        .Op("OnCompleteLevel", &GirafeController::OnCompleteLevel);
}
QE_REGISTER_COMPONENT(GirafeController, "GirafeController");

bool GirafeController::Rides(const qe::GameObject& go) {
    return go.CompareTag(Keysave::StoneBig) || go.CompareTag(Keysave::player) ||
           go.CompareTag(Keysave::star) || go.CompareTag(Keysave::treasure);
}

namespace {
// A collider may belong to a rigidbody on another object; the object with the body is the one to
// reparent, so that the whole thing rides.
qe::GameObject& BodyOf(const qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}
}  // namespace

void GirafeController::Awake() {
    if (qe::GameObject* g = Girafe.Get()) anim.Reset(g->GetComponentInChildren<qe::SkeletonAnimation>(true));
    const size_t n = LstTrans.size();
    paths.clear();
    pathsFlip.clear();
    distancePath.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        paths.push_back(RoutePoints::Of(LstTrans[i]));
        // Entry i holds route n-1-i with its points reversed. With three routes, pathsFlip[0] is
        // route 2 backwards and pathsFlip[2] is route 0 backwards, so IndexPath counts upwards in
        // both directions.
        std::vector<qe::Vec3> back = RoutePoints::Of(LstTrans[n - 1 - i]);
        pathsFlip.emplace_back(back.rbegin(), back.rend());
        distancePath[i] = RoutePoints::Length(paths[i]);
    }
}

void GirafeController::OnEnable() {
    IndexPath = 0;
    active = false;
    flipMove = false;
    Play(Idle);
}

void GirafeController::Start() {
    qe::Ref<GirafeController> self(this);
    won_.Subscribe([self] {
        if (GirafeController* g = self.Get()) g->OnCompleteLevel();
    });
    Play(Idle);
}

void GirafeController::OnDisable() {
    won_.Unsubscribe();
}

void GirafeController::OnCompleteLevel() {
    Play(Happy);
}

void GirafeController::Play(const std::string& name) {
    if (qe::SkeletonAnimation* s = anim.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, name, true);
}

// Each direction walks the route it names at that route's own length, so a
// long route is not rushed in the time of a short one.
float GirafeController::RouteTime() const {
    const size_t n = distancePath.size();
    // After the last route IndexPath equals n until the next Press turns around, so this range
    // check is reached in normal play.
    if (IndexPath < 0 || size_t(IndexPath) >= n) return 0;
    // The mirrored index matches the order of pathsFlip. With three routes, flipMove set and
    // IndexPath 0, the length is that of route 2; a length of 10 at 0.2 s per unit takes 2 s.
    return distancePath[flipMove ? n - 1 - size_t(IndexPath) : size_t(IndexPath)] * Speed;
}

void GirafeController::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void GirafeController::Press() {
    // Presses are ignored until Arrived clears the flag, so two tweens never drive the part at
    // once.
    if (active) return;
    qe::GameObject* part = Girafe.Get();
    if (!part || paths.empty()) return;
    active = true;
    // The turn happens on the press after the last route. With two routes, presses one and two
    // walk routes 0 and 1; the third finds IndexPath 2, flips, and walks route 1 backwards.
    if (size_t(IndexPath) >= paths.size()) {
        flipMove = !flipMove;
        IndexPath = 0;
    }
    rocks_ = RockInside();  // rock touched at rest is not met on the way
    StopSequence(playSound);
    playSound = StartSequence(MoveSound());
    Play(Skill);
    // A copy of the points, which the tween callback captures by value, so it does not depend on
    // the paths vectors.
    const std::vector<qe::Vec3> pts = (flipMove ? pathsFlip : paths)[size_t(IndexPath)];
    qe::Ref<qe::GameObject> moving(part);
    qe::Ref<GirafeController> self(this);
    _doPath = qe::Tweens::Value(
                  qe::TweenTarget(part->transform()), 0, 1, RouteTime(),
                  [moving, pts](float t) {
                      if (qe::GameObject* m = moving.Get()) {
                          const qe::Vec3 at = RoutePoints::Along(pts, t);
                          // Only x and y follow the route; the part keeps its own z.
                          m->transform().SetLocalPosition({at.x, at.y, m->transform().localPosition().z});
                      }
                  })
                  ->SetEase(qe::Ease::Linear)
                  ->OnComplete([self] {
                      if (GirafeController* g = self.Get()) g->Arrived(true);
                  })
                  ->OnRewind([self] {
                      // A rewind that reaches the start ends the walk without advancing IndexPath,
                      // so the next press tries the same route again.
                      if (GirafeController* g = self.Get()) g->Arrived(false);
                  });
}

void GirafeController::Arrived(bool advance) {
    active = false;
    if (advance) IndexPath += 1;
    _doPath.reset();
    Play(Idle);
    StopSequence(playSound);
}

// Loops without an end of its own; Press and Arrived stop it through the playSound handle.
qe::Sequence GirafeController::MoveSound() {
    for (;;) {
        if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->VW_KP_GP_LotusMove);
        co_await qe::WaitSeconds(0.4);
    }
}

void GirafeController::MeetRock() {
    // Playing the tween backwards retraces the route already walked, and OnRewind then finishes
    // the walk.
    if (_doPath && _doPath->IsActive()) _doPath->PlayBackwards();
}

void GirafeController::Carry(qe::GameObject& body) {
    // The parent test makes repeated calls for a body that already rides do nothing, which matters
    // because OnTriggerStay2D and FixedUpdate call this over and over.
    if (qe::GameObject* part = Girafe.Get(); part && body.transform().parent() != &part->transform())
        body.transform().SetParent(&part->transform());
}

void GirafeController::Release(qe::GameObject& body) {
    // Only a body still parented to the part is let go. It goes to the giraffe's own parent; the
    // parent it had before riding is not remembered.
    if (qe::GameObject* part = Girafe.Get(); part && body.transform().parent() == &part->transform())
        body.transform().SetParent(transform().parent());
}

void GirafeController::OnTriggerEnter2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag(Keysave::ground)) return;  // rock is looked for in FixedUpdate
    if (Rides(other.gameObject())) Carry(BodyOf(other));
}

void GirafeController::OnTriggerStay2D(qe::Collider2D& other) {
    if (Rides(other.gameObject())) Carry(BodyOf(other));
}

void GirafeController::OnTriggerExit2D(qe::Collider2D& other) {
    if (Rides(other.gameObject())) Release(BodyOf(other));
}

namespace {
// The first enabled trigger box on the object marks the area to search; without one, both searches
// return nothing.
const qe::BoxCollider2D* Area(const qe::GameObject& go) {
    for (auto* b : go.GetComponents<qe::BoxCollider2D>())
        if (b->isTrigger && b->enabled()) return b;
    return nullptr;
}
// Works from position, offset and size alone, ignoring scale and rotation. A 4 by 2 box with
// offset (0, 1) at (10, 5) has its centre at (10, 6) and covers x 8 to 12 and y 5 to 7, edges
// included.
bool Inside(const qe::BoxCollider2D& area, qe::Vec2 p) {
    const qe::Vec3 at = area.transform().position();
    const qe::Vec2 c{at.x + area.offset.x, at.y + area.offset.y};
    return std::abs(p.x - c.x) <= area.size.x / 2 && std::abs(p.y - c.y) <= area.size.y / 2;
}
}  // namespace

// The giraffe's body is kinematic: physics reports no contact with static
// rock, nor with a star or the treasure standing still, so it looks for them.
std::vector<const qe::Collider2D*> GirafeController::RockInside() const {
    std::vector<const qe::Collider2D*> out;
    const qe::BoxCollider2D* area = Area(gameObject());
    if (!area) return out;
    const qe::Vec3 p = transform().position();
    const qe::Vec2 c{p.x + area->offset.x, p.y + area->offset.y};
    // The radius is half the shorter side, so a 4 by 2 area is probed with radius 1 and its far
    // ends are not. Ground that has a rigidbody does not count as rock.
    for (qe::Collider2D* hit :
         qe::Physics2D::OverlapCircleAll(c, 0.5f * std::min(area->size.x, area->size.y)))
        if (&BodyOf(*hit) != &gameObject() && hit->gameObject().CompareTag(Keysave::ground) &&
            !hit->attachedRigidbody())
            out.push_back(hit);
    return out;
}

std::vector<const qe::Collider2D*> GirafeController::RestingRiders() const {
    std::vector<const qe::Collider2D*> out;
    const qe::BoxCollider2D* area = Area(gameObject());
    if (!area) return out;
    const qe::Vec3 p = transform().position();
    const qe::Vec2 c{p.x + area->offset.x, p.y + area->offset.y};
    // Half the diagonal, so the circle covers the whole box: about 2.24 for 4 by 2. Inside then
    // drops hits whose object position lies outside the box.
    const float reach = 0.5f * std::hypot(area->size.x, area->size.y);
    for (qe::Collider2D* hit : qe::Physics2D::OverlapCircleAll(c, reach)) {
        const qe::GameObject& go = hit->gameObject();
        // Objects with a rigidbody are left to the trigger callbacks.
        if (hit->attachedRigidbody() || !Rides(go)) continue;
        const qe::Vec3 at = go.transform().position();
        if (Inside(*area, {at.x, at.y})) out.push_back(hit);
    }
    return out;
}

void GirafeController::FixedUpdate() {
    // Done before the active test, so resting objects are already attached when a walk begins.
    for (const qe::Collider2D* r : RestingRiders()) Carry(BodyOf(*r));
    if (!active) return;
    std::vector<const qe::Collider2D*> now = RockInside();
    bool met = false;
    for (const qe::Collider2D* g : now)
        if (std::find(rocks_.begin(), rocks_.end(), g) == rocks_.end()) met = true;
    // Replaced on each step of a walk, so a rock counts once while it stays in touch. From {A} to
    // {A, B}, B is new and turns the walk; {A, B} again does not. The stored pointers are only
    // compared, never dereferenced.
    rocks_ = std::move(now);
    if (met) MeetRock();
}

}  // namespace quillo
