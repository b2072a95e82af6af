/*
 * Flies FlyFlower along prepared lines of points, one leg for each accepted press, and carries
 * what touches its trigger by making it a child. Awake turns LstTrans into points for both
 * directions, Press runs a tween over one leg, and Landed closes the flight at either end of it.
 * While active is set, presses are refused and FixedUpdate looks for ground, which sends the tween
 * back. IndexPath moves on only when a leg is completed, so a flight that was turned back is
 * repeated by the next press.
 */
#include "elements/flyflower.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tweens.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Flyflower::Describe(qe::Describer<Flyflower>& d) {
    d.Field("FlyFlower", &Flyflower::FlyFlower)
        .Field("LstTrans", &Flyflower::LstTrans)
        .Field("Speed", &Flyflower::Speed)
        .Field("IndexPath", &Flyflower::IndexPath)
        .Field("active", &Flyflower::active)
        .Field("flipMove", &Flyflower::flipMove)
        .Field("Idle", &Flyflower::Idle)
        .Field("Freestyle", &Flyflower::Freestyle)
        .Field("Skill", &Flyflower::Skill)
        .Op("Press", &Flyflower::Press);
}
QE_REGISTER_COMPONENT(Flyflower, "Flyflower");

namespace {
bool Rides(const qe::GameObject& go) {
    return go.CompareTag(Keysave::StoneBig) || go.CompareTag(Keysave::player) ||
           go.CompareTag(Keysave::star) || go.CompareTag(Keysave::treasure);
}
// Gives the object that has to be parented: the one with the rigidbody, so that a rider with
// colliders on child objects moves as a whole. Without a body it is the collider's own object.
qe::GameObject& BodyOf(qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}
// Reads local positions, and Press writes them back as FlyFlower's local position, so the markers
// must share its parent space. Empty entries are left out.
std::vector<qe::Vec3> LocalPoints(const PathItemFly& leg) {
    std::vector<qe::Vec3> pts;
    for (const auto& p : leg.Paths)
        if (const qe::GameObject* g = p.Get()) {
            const qe::Vec3 l = g->transform().localPosition();
            pts.push_back({l.x, l.y, 0});
        }
    return pts;
}
// The point a fraction t of the way along the polyline, by x-and-y length.
qe::Vec3 Along(const std::vector<qe::Vec3>& pts, float t) {
    if (pts.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // For (0,0), (3,0), (3,4) and t = 0.5 the total is 7 and want is 3.5. The first segment uses
    // up 3, and the remaining 0.5 of 4 gives f = 0.125, the point (3, 0.5).
    float want = t * total;
    for (size_t i = 1; i < pts.size(); ++i) {
        const float seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        // Two equal points make a segment of length 0, which must not be divided by.
        if (want <= seg && seg > 0) {
            const float f = want / seg;
            return {pts[i - 1].x + (pts[i].x - pts[i - 1].x) * f,
                    pts[i - 1].y + (pts[i].y - pts[i - 1].y) * f, 0};
        }
        want -= seg;
    }
    // Reached with a single point, with points that all coincide, or when rounding leaves want
    // slightly above the last segment.
    return pts.back();
}
}  // namespace

void Flyflower::Awake() {
    skeleton.Reset(gameObject().GetComponentInChildren<qe::SkeletonAnimation>(true));
    const size_t n = LstTrans.size();
    paths.clear();
    pathsFlip.clear();
    distancePath.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        paths.push_back(LocalPoints(LstTrans[i]));
        // Leg i of the way back is leg n - 1 - i with its points reversed. With three legs,
        // pathsFlip[0] is the third leg from its end to its start.
        std::vector<qe::Vec3> back = LocalPoints(LstTrans[n - 1 - i]);
        pathsFlip.emplace_back(back.rbegin(), back.rend());
        // The sum of the segments' lengths, which is also how Along measures.
        for (size_t k = 1; k < paths[i].size(); ++k)
            distancePath[i] +=
                std::hypot(paths[i][k].x - paths[i][k - 1].x, paths[i][k].y - paths[i][k - 1].y);
    }
}

void Flyflower::OnEnable() {
    IndexPath = 0;
    active = false;
    flipMove = false;
    Play(Idle);
}

void Flyflower::Play(const std::string& anim) {
    if (qe::SkeletonAnimation* s = skeleton.Get()) s->state()->SetAnimation(0, anim, true);
}

// distancePath is kept in forward order, so the index is mirrored on the way back: with three
// legs, leg 0 reads entry 2. A length of 5 at Speed 0.2 takes 3 seconds, so a larger Speed makes a
// slower flight. An index outside the list gives 0.
float Flyflower::LegTime() const {
    const size_t n = distancePath.size();
    if (IndexPath < 0 || size_t(IndexPath) >= n) return 0;
    return distancePath[flipMove ? n - 1 - size_t(IndexPath) : size_t(IndexPath)] * Speed * 3;
}

void Flyflower::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void Flyflower::Press() {
    if (active) return;
    // The flower does not react while the win popup is showing.
    if (CanvasManager* hub = CanvasManager::Instance)
        if (qe::GameObject* w = hub->WinPopup.Get(); w && w->activeInHierarchy()) return;
    qe::GameObject* part = FlyFlower.Get();
    if (!part || paths.empty()) return;
    active = true;
    grounds_ = GroundInside();  // ground touched at rest is not met on the way
    // An index past the last leg means this direction is finished. With two legs the presses fly 0
    // and 1, then 0 and 1 of the way back, then forwards again. This has to come before the points
    // and LegTime are taken, as both depend on flipMove and IndexPath.
    if (size_t(IndexPath) >= paths.size()) {
        flipMove = !flipMove;
        IndexPath = 0;
    }
    StopSequence(playSound);
    playSound = StartSequence(FlightSound());
    Play(Skill);
    const std::vector<qe::Vec3> pts = (flipMove ? pathsFlip : paths)[size_t(IndexPath)];
    qe::Ref<qe::GameObject> moving(part);
    qe::Ref<Flyflower> self(this);
    // The tween keeps its own copy of the points and a reference to the part, so moving needs
    // nothing from this component. Linear easing over a fraction of the length gives an even
    // speed, corners included.
    _doPath = qe::Tweens::Value(qe::TweenTarget(part->transform()), 0, 1, LegTime(),
                                [moving, pts](float t) {
                                    if (qe::GameObject* m = moving.Get())
                                        m->transform().SetLocalPosition(Along(pts, t));
                                })
                  ->SetEase(qe::Ease::Linear)
                  ->OnComplete([self] {
                      if (Flyflower* f = self.Get()) {
                          f->IndexPath += 1;
                          f->Landed();
                      }
                  })
                  ->OnRewind([self] {
                      // Reached after MeetGround has played the tween back to its start; the index
                      // stays as it was.
                      if (Flyflower* f = self.Get()) f->Landed();
                  });
}

void Flyflower::Landed() {
    active = false;
    // With the tween released, MeetGround has nothing to turn back while the flower rests.
    _doPath.reset();
    Play(Idle);
    StopSequence(playSound);
}

// Repeats the sound every 0.4 seconds without an end of its own, so Landed must stop it. The kind
// of flower is read once from the skeleton's data name; without a skeleton the lotus sound is
// used.
qe::Sequence Flyflower::FlightSound() {
    const qe::SkeletonAnimation* s = skeleton.Get();
    const bool flower = s && s->skeletonDataName().find("Fly_flower") != std::string::npos;
    for (;;) {
        if (AudioManager* am = AudioManager::Instance)
            am->PlaySound(flower ? am->VW_KP_GP_Blover2 : am->VW_KP_GP_LotusMove);
        co_await qe::WaitSeconds(0.4);
    }
}

void Flyflower::MeetGround() {
    if (_doPath && _doPath->IsActive()) _doPath->PlayBackwards();
}

// The carrier's body is static, moved by its transform (a kinematic body would
// also drag the riders it carries by friction, moving them twice), and so is
// the rock: physics reports no contact between them, so the carrier looks for
// the ground it enters itself.
std::vector<const qe::Collider2D*> Flyflower::GroundInside() const {
    std::vector<const qe::Collider2D*> out;
    // If several enabled trigger boxes exist, the last one counts; with none, no ground is found.
    const qe::BoxCollider2D* area = nullptr;
    for (auto* b : gameObject().GetComponents<qe::BoxCollider2D>())
        if (b->isTrigger && b->enabled()) area = b;
    if (!area) return out;
    const qe::Vec3 p = transform().position();
    const qe::Vec2 c{p.x + area->offset.x, p.y + area->offset.y};
    // The circle is the largest that fits the box: 2 by 1 gives a radius of 0.5, so ground
    // touching only the far ends is not reported.
    for (qe::Collider2D* hit :
         qe::Physics2D::OverlapCircleAll(c, 0.5f * std::min(area->size.x, area->size.y)))
        if (&hit->gameObject() != &gameObject() && hit->gameObject().CompareTag(Keysave::ground))
            out.push_back(hit);
    return out;
}

// Only ground that was absent at the previous step turns the flight back. Ground under the
// starting place is already in grounds_ from Press, and it counts as new only after it has been
// left and entered again.
void Flyflower::FixedUpdate() {
    if (!active) return;
    std::vector<const qe::Collider2D*> now = GroundInside();
    bool met = false;
    for (const qe::Collider2D* g : now)
        if (std::find(grounds_.begin(), grounds_.end(), g) == grounds_.end()) met = true;
    // Stored at each step of a flight, whether or not something was met. The pointers are only
    // compared, not followed.
    grounds_ = std::move(now);
    if (met) MeetGround();
}

void Flyflower::OnTriggerEnter2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag(Keysave::ground)) {
        MeetGround();
        return;
    }
    if (!Rides(other.gameObject())) return;
    if (qe::GameObject* part = FlyFlower.Get()) BodyOf(other).transform().SetParent(&part->transform());
}

// Takes a rider back on if its parent was changed while it still touches the flower. The parent
// comparison keeps this from reparenting at each step.
void Flyflower::OnTriggerStay2D(qe::Collider2D& other) {
    if (!Rides(other.gameObject())) return;
    qe::GameObject* part = FlyFlower.Get();
    qe::Transform* parent = transform().parent();
    qe::Transform& body = BodyOf(other).transform();
    if (part && body.parent() != &part->transform() && (!parent || parent->gameObject().activeInHierarchy()))
        body.SetParent(&part->transform());
}

// A rider that leaves goes to the flower's own parent, not to the parent it had before boarding.
// If that parent is inactive, nothing is moved.
void Flyflower::OnTriggerExit2D(qe::Collider2D& other) {
    if (!Rides(other.gameObject())) return;
    qe::Transform* parent = transform().parent();
    if (parent && !parent->gameObject().activeInHierarchy()) return;
    BodyOf(other).transform().SetParent(parent);
}

}  // namespace quillo
