/*
 * Swallows a figure or big stone on touch and, after a pause, releases it inside a newly made
 * bubble. OnTriggerEnter2D picks the body, switches it off and starts Blow, which makes the bubble
 * and hands the body to it. Beside this, Fidgets plays the free-style animation at intervals.
 * Catches and fidgets both go through Play, which falls back to idle.
 */
#include "elements/spawn_bubble.hpp"

#include "characters/character_base.hpp"
#include "elements/bubble.hpp"
#include "elements/traveller.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/random.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void SpawnBubble::Describe(qe::Describer<SpawnBubble>& d) {
    d.Field("bubble", &SpawnBubble::bubble)
        .Field("positionBubble", &SpawnBubble::positionBubble)
        .Field("skeleton", &SpawnBubble::skeleton)
        .Field("idle", &SpawnBubble::idle)
        .Field("freeStyle", &SpawnBubble::freeStyle)
        .Field("skill", &SpawnBubble::skill)
        .Op("RandomAnimFreeStyle", &SpawnBubble::RandomAnimFreeStyle);
}
QE_REGISTER_COMPONENT(SpawnBubble, "SpawnBubble");

void SpawnBubble::Start() {
    if (qe::SkeletonAnimation* s = skeleton.Get()) s->state()->SetAnimation(0, idle, true);
    StartSequence(Fidgets());
}

qe::Sequence SpawnBubble::Fidgets() {
    co_await qe::WaitSeconds(kFirstFidget);
    // Drawn once before the loop, so one creature keeps the same interval while another may draw a
    // different one.
    const int every = qe::Random::Range(6, 8);
    for (;;) {
        RandomAnimFreeStyle();
        co_await qe::WaitSeconds(every);
    }
}

void SpawnBubble::RandomAnimFreeStyle() {
    qe::SkeletonAnimation* s = skeleton.Get();
    if (!s) return;
    qe::TrackEntry* now = s->state()->GetCurrent(0);
    // A fidget that falls due during a catch is skipped, so it cannot cut the skill animation
    // short.
    if (now && now->animationName() == skill) return;
    Play(freeStyle);
}

void SpawnBubble::Play(const std::string& once) {
    qe::SkeletonAnimation* s = skeleton.Get();
    if (!s) return;
    s->state()->SetAnimation(0, once, false);
    s->state()->AddAnimation(0, idle, true, 0);
}

void SpawnBubble::OnTriggerEnter2D(qe::Collider2D& other) {
    qe::GameObject& go = other.gameObject();
    if (go.CompareTag(Keysave::player)) {
        CharacterBase* f = Traveller::FigureOf(other);
        // Only the figure's round collider counts, once per catch.
        if (!f || f->IsChildBubble || dynamic_cast<qe::BoxCollider2D*>(&other) ||
            !f->gameObject().activeSelf())
            return;
        // Switched off before the wait: another touch by the same figure then fails the activeSelf
        // check and starts no second Blow.
        f->gameObject().SetActive(false);
        Play(skill);
        StartSequence(Blow(qe::Ref<qe::GameObject>(&f->gameObject()), true));
    } else if (go.CompareTag(Keysave::StoneBig)) {
        // The collider may sit on a child object, so the object that owns the rigidbody is the one
        // hidden and carried.
        qe::GameObject& stone = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : go;
        if (!stone.activeSelf()) return;
        stone.SetActive(false);
        Play(skill);
        StartSequence(Blow(qe::Ref<qe::GameObject>(&stone), false));
    }
}

qe::Sequence SpawnBubble::Blow(qe::Ref<qe::GameObject> body, bool figure) {
    co_await qe::WaitSeconds(kBlowAfter);
    qe::GameObject* b = body.Get();
    // The body may have been destroyed during the wait; then no bubble is made.
    if (!b) co_return;
    qe::GameObject* at = positionBubble.Get();
    qe::GameObject* made = qe::Resources::Instantiate(bubble, transform().parent());
    Bubble* bub = made ? made->GetComponent<Bubble>() : nullptr;
    if (!bub) {
        qe::LogError("SpawnBubble \"" + gameObject().name + "\": no bubble from \"" + bubble +
                     "\"; letting go");
        // Without a Bubble component the made object is removed and the body shown again, so a
        // wrong template path does not swallow it for good.
        if (made) qe::Destroy(made);
        b->SetActive(true);
        co_return;
    }
    const qe::Vec3 p = (at ? at->transform() : transform()).position();
    made->transform().SetPosition(p);
    made->transform().SetRotation(0);
    if (!figure) {
        bub->InitChildObject(b);
        co_return;
    }
    if (auto* f = b->GetComponent<CharacterBase>()) bub->forw = f->forw;
    bub->InitChildCharater(b);
}

}  // namespace quillo
