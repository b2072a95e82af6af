/*
 * Takes a figure out of play for a passage and puts it back afterwards. Begin and End must be
 * paired: in between, the figure sits in one list shared by all callers, and InPassage searches
 * that list.
 */
#include "elements/traveller.hpp"

#include <algorithm>
#include <vector>

#include "characters/character_base.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"

namespace quillo {

namespace {
std::vector<qe::Ref<CharacterBase>>& Passengers() {
    static std::vector<qe::Ref<CharacterBase>> list;
    // Each access first drops refs that no longer resolve, so a figure destroyed during its
    // passage leaves no entry behind.
    std::erase_if(list, [](const qe::Ref<CharacterBase>& r) { return !r; });
    return list;
}
}  // namespace

CharacterBase* Traveller::FigureOf(qe::Collider2D& c) {
    // The object that owns the body is tried first; the search upwards from the collider covers
    // figures not found there.
    if (qe::Rigidbody2D* rb = c.attachedRigidbody())
        if (auto* f = rb->gameObject().GetComponent<CharacterBase>()) return f;
    return c.gameObject().GetComponentInParent<CharacterBase>();
}

float Traveller::DepthOffset(const CharacterBase& figure) {
    return figure.setChooseMainPlay ? 3.0f : 2.0f;
}

void Traveller::Begin(CharacterBase& figure) {
    Passengers().emplace_back(&figure);
    figure.Alive = false;
    if (ControllGameplay* c = ControllGameplay::Instance) c->pause();
    if (qe::Rigidbody2D* rb = figure.Rig.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetSimulated(false);
    }
}

void Traveller::End(CharacterBase& figure) {
    // Erases each entry for this figure, so one End clears the list even if Begin added it twice.
    std::erase_if(Passengers(), [&](const qe::Ref<CharacterBase>& r) { return r == &figure; });
    if (qe::Rigidbody2D* rb = figure.Rig.Get()) {
        rb->SetSimulated(true);
        rb->SetVelocity({0, 0});
    }
    figure.Alive = true;
    if (ControllGameplay* c = ControllGameplay::Instance) c->start();
}

}  // namespace quillo

namespace quillo {

bool Traveller::InPassage(const CharacterBase& figure) {
    auto& list = Passengers();
    return std::any_of(list.begin(), list.end(),
                       [&](const qe::Ref<CharacterBase>& r) { return r == &figure; });
}

}  // namespace quillo
