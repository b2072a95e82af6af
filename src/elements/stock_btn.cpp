/*
 * Drives a door from what stands on a plate. The trigger methods find the body behind a collider
 * and count its colliders in contacts_, so that only a body's first entry and last exit go
 * further. Those update the pictures, the click state and lstCharacter, and MoveDoor sends the
 * door to posOff on arrival or to posOpen once the list is empty. TravelTime scales the move by
 * the distance that Start measures.
 */
#include "elements/stock_btn.hpp"

#include <algorithm>
#include <cmath>

#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tweens.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void StockBtn::Describe(qe::Describer<StockBtn>& d) {
    d.Field("setOn", &StockBtn::setOn)
        .Field("door", &StockBtn::door)
        .Field("posOpen", &StockBtn::posOpen)
        .Field("posOff", &StockBtn::posOff)
        .Field("time", &StockBtn::time)
        .Field("getDis", &StockBtn::getDis)
        .Field("On", &StockBtn::On)
        .Field("Off", &StockBtn::Off)
        .Field("Box", &StockBtn::Box)
        .Field("setClick", &StockBtn::setClick)
        .Field("alive", &StockBtn::alive);
}
QE_REGISTER_COMPONENT(StockBtn, "StockBtn");

namespace {
float Distance2D(const qe::GameObject& a, const qe::GameObject& b) {
    const qe::Vec3 p = a.transform().position(), q = b.transform().position();
    return std::hypot(p.x - q.x, p.y - q.y);
}
bool Presses(const qe::GameObject& go) {
    return go.CompareTag(Keysave::player) || go.CompareTag(Keysave::StoneBig) ||
           go.CompareTag(Keysave::umbru);
}
qe::GameObject& BodyOf(qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}
}  // namespace

void StockBtn::Start() {
    for (auto* part : {&Box, &posOff, &posOpen, &door}) LevelParts::Keep(part->Get(), transform());
    if (posOff && posOpen) getDis = Distance2D(*posOff.Get(), *posOpen.Get());
    // NaN fails the first test and infinity the second, so either becomes 0, as a negative time
    // does.
    if (!(time >= 0) || !std::isfinite(time)) time = 0;
}

void StockBtn::OnDisable() {
    alive = false;
}

float StockBtn::TravelTime(const qe::GameObject& marker) const {
    const qe::GameObject* d = door.Get();
    // A whole way of 0 returns early instead of being divided by. Otherwise, with time 1 and a
    // whole way of 4, a door 3 from its marker takes 0.75 s.
    if (!d || !(getDis > 0)) return 0;
    return time * Distance2D(*d, marker) / getDis;
}

void StockBtn::MoveDoor(const qe::Ref<qe::GameObject>& marker) {
    qe::GameObject* d = door.Get();
    qe::GameObject* m = marker.Get();
    if (!d) return;
    // The running move is stopped first, so that two tweens do not pull the door different ways
    // when the plate is left half-way.
    qe::Tweens::Kill(qe::TweenTarget(d->transform()));
    if (!m) return;
    qe::Tweens::Move(d->transform(), m->transform().position(), TravelTime(*m));
}

void StockBtn::Click() {
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->soundbtnIndirect);
}

void StockBtn::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Presses(other.gameObject())) return;
    qe::GameObject& body = BodyOf(other);
    std::erase_if(contacts_, [](const Contact& c) { return !c.body; });
    auto it =
        std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.body == &body; });
    if (it != contacts_.end()) {
        // A body with two colliders counts 1, 2 on the way in and 1, 0 on the way out.
        ++it->colliders;
        return;
    }
    contacts_.push_back({qe::Ref<qe::GameObject>(&body), 1});
    if (!setClick && alive) {
        Click();
        setClick = true;
    }
    if (qe::GameObject* o = Off.Get()) o->SetActive(false);
    if (qe::GameObject* o = On.Get()) o->SetActive(true);
    MoveDoor(posOff);
    // With setOn false an exit leaves the body listed, so a returning one may already be here.
    if (std::find(lstCharacter.begin(), lstCharacter.end(), &body) == lstCharacter.end())
        lstCharacter.emplace_back(&body);
}

void StockBtn::OnTriggerExit2D(qe::Collider2D& other) {
    if (!Presses(other.gameObject())) return;
    qe::GameObject& body = BodyOf(other);
    auto it =
        std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.body == &body; });
    // The order of the two tests matters: a body without an entry must return before the count is
    // touched, because end() cannot be dereferenced.
    if (it == contacts_.end() || --it->colliders > 0) return;
    contacts_.erase(it);
    // With setOn false the plate latches: the door stays at posOff after the first press.
    if (!setOn) return;
    if (setClick && alive) {
        Click();
        setClick = false;
    }
    // Destroyed bodies go too, so one that vanished while on the plate does not keep the door from
    // returning.
    std::erase_if(lstCharacter, [&](const qe::Ref<qe::GameObject>& r) { return !r || r == &body; });
    if (!lstCharacter.empty()) return;
    if (qe::GameObject* o = Off.Get()) o->SetActive(true);
    if (qe::GameObject* o = On.Get()) o->SetActive(false);
    MoveDoor(posOpen);
}

}  // namespace quillo
