/*
 * Carries one child by parenting it to the bubble with its physics switched off, then lets it go
 * in one of two ways. An Init method seats the child and starts the Rise sequence, which after a
 * delay sets IsUp and turns the collider on, and FixedUpdate then drives the body upward. Pop and
 * Burst both end the bubble through Release, and done_ lets only the first of them act.
 */
#include "elements/bubble.hpp"

#include "characters/character_base.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void Bubble::Describe(qe::Describer<Bubble>& d) {
    d.Field("SpeedMove", &Bubble::SpeedMove)
        .Field("PossHero", &Bubble::PossHero)
        .Field("PossObject", &Bubble::PossObject)
        .Field("_circleArea", &Bubble::_circleArea)
        .Field("forw", &Bubble::forw)
        .Field("IsUp", &Bubble::IsUp)
        .Op("Pop", &Bubble::Pop);
}
QE_REGISTER_COMPONENT(Bubble, "Bubble");

void Bubble::Awake() {
    _body2D.Reset(gameObject().GetComponent<qe::Rigidbody2D>());
    if (!_circleArea) _circleArea.Reset(gameObject().GetComponent<qe::CircleCollider2D>());
    if (qe::CircleCollider2D* c = _circleArea.Get()) c->SetEnabled(false);
    if (transform().childCount() > 0) transform().GetChild(0)->SetLocalPosition({-0.038f, -0.407f, 0});
}

// The child's body must stop simulating, or it would move by itself instead of following its
// parent. Its own z is kept, so only x and y come from the seat; with no seat object the bubble's
// centre is used.
void Bubble::Seat(qe::GameObject& c, const qe::Ref<qe::GameObject>& seat) {
    if (qe::CircleCollider2D* col = _circleArea.Get()) col->SetEnabled(false);
    if (auto* rb = c.GetComponent<qe::Rigidbody2D>()) rb->SetSimulated(false);
    c.transform().SetParent(&transform());
    const qe::GameObject* s = seat.Get();
    const qe::Vec3 at = s ? s->transform().position() : transform().position();
    c.transform().SetPosition({at.x, at.y, c.transform().position().z});
    child.Reset(&c);
    StartSequence(Rise());
    c.SetActive(true);
}

void Bubble::InitChildCharater(qe::GameObject* c) {
    if (!c) return;
    if (auto* f = c->GetComponent<CharacterBase>()) f->JumpBB();
    Seat(*c, PossHero);
}

void Bubble::InitChildObject(qe::GameObject* o) {
    if (o) Seat(*o, PossObject);
}

qe::Sequence Bubble::Rise() {
    co_await qe::WaitSeconds(kRiseAfter);
    IsUp = true;
    if (qe::CircleCollider2D* c = _circleArea.Get()) c->SetEnabled(true);
}

void Bubble::FixedUpdate() {
    if (!IsUp) return;
    // Only the vertical speed is set, so sideways motion from pushes is kept.
    if (qe::Rigidbody2D* rb = _body2D.Get()) rb->SetVelocity({rb->velocity.x, SpeedMove});
}

void Bubble::OnPointerDown(qe::PointerEventData&) {
    Pop();
}

// Physics comes back on with zero velocity, so the child starts falling from rest. It stays
// parented here; the caller decides whether it leaves the bubble.
void Bubble::Release() {
    IsUp = false;
    qe::GameObject* c = child.Get();
    if (!c) return;
    if (auto* rb = c->GetComponent<qe::Rigidbody2D>()) {
        rb->SetSimulated(true);
        rb->SetVelocity({0, 0});
    }
}

void Bubble::Pop() {
    if (done_) return;
    done_ = true;
    Release();
    if (qe::GameObject* c = child.Get()) {
        if (auto* f = c->GetComponent<CharacterBase>()) {
            f->IsChildBubble = false;
            f->forw = forw;
        }
        // The child must move up to the bubble's parent before the Destroy below, or it would be
        // destroyed along with the bubble.
        c->transform().SetParent(transform().parent());
    }
    qe::Destroy(&gameObject());
}

// Unlike Pop, this leaves the child parented, so it goes when the bubble does.
void Bubble::Burst() {
    if (done_) return;
    done_ = true;
    Release();
    if (qe::GameObject* c = child.Get())
        if (auto* f = c->GetComponent<CharacterBase>()) {
            f->IsChildBubble = false;
            f->DieEnemy();
        }
    qe::Destroy(&gameObject());
}

// Lava may be a trigger or a solid collider, so both callbacks lead to Burst, and done_ absorbs a
// second hit.
void Bubble::OnTriggerEnter2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag(Keysave::lava)) Burst();
}

void Bubble::OnCollisionEnter2D(qe::Collision2D& c) {
    if (c.gameObject && c.gameObject->CompareTag(Keysave::lava)) Burst();
}

}  // namespace quillo
