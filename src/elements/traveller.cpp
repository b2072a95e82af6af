#include "elements/traveller.hpp"

#include "characters/character_base.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"

namespace quillo {

CharacterBase* Traveller::FigureOf(qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody())
        if (auto* f = rb->gameObject().GetComponent<CharacterBase>()) return f;
    return c.gameObject().GetComponentInParent<CharacterBase>();
}

float Traveller::DepthOffset(const CharacterBase& figure) {
    return figure.setChooseMainPlay ? 3.0f : 2.0f;
}

void Traveller::Begin(CharacterBase& figure) {
    figure.Alive = false;
    if (ControllGameplay* c = ControllGameplay::Instance) c->pause();
    if (qe::Rigidbody2D* rb = figure.Rig.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetSimulated(false);
    }
}

void Traveller::End(CharacterBase& figure) {
    if (qe::Rigidbody2D* rb = figure.Rig.Get()) {
        rb->SetSimulated(true);
        rb->SetVelocity({0, 0});
    }
    figure.Alive = true;
    if (ControllGameplay* c = ControllGameplay::Instance) c->start();
}

}  // namespace quillo
