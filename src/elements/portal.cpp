/*
 * Sends a figure through with two chains of tweens running side by side. One shrinks it and then
 * grows it back; the other slides it into the mouth and, when done, places it at the exit, where
 * the growing is seen. Traveller::Begin and Traveller::End bracket the trip, and End waits for the
 * growth to finish.
 */
#include "elements/portal.hpp"

#include "characters/character_base.hpp"
#include "elements/traveller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/tween/tweens.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void Portal::Describe(qe::Describer<Portal>& d) {
    d.Field("Target", &Portal::Target).Field("setBit", &Portal::setBit);
}
QE_REGISTER_COMPONENT(Portal, "Portal");

void Portal::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::player) || !setBit) return;
    CharacterBase* figure = Traveller::FigureOf(other);
    if (!figure || !figure->Alive) return;
    Traveller::Begin(*figure);
    Portal* target = Target.Get();
    // Cleared before the figure gets there, so its arrival fails the partner's setBit check; the
    // partner's exit trigger sets it again.
    if (target) target->setBit = false;

    qe::Transform& t = figure->transform();
    // The size comes from x alone: a scale of (0.5, -0.5) shrinks to (0.1, -0.1) and grows back to
    // (0.5, -0.5).
    const float s = t.localScale().x;
    // A figure that gravity has turned over travels and comes out turned over.
    const float sy = t.localScale().y < 0 ? -s : s;
    qe::Ref<CharacterBase> who(figure);
    qe::Tweens::Scale(t, {s / 5, sy / 5, s / 5}, kShrink)->OnComplete([who, s, sy] {
        CharacterBase* f = who.Get();
        if (!f) return;
        qe::Tweens::Scale(f->transform(), {s, sy, s}, kShrink)->OnComplete([who] {
            if (CharacterBase* g = who.Get()) Traveller::End(*g);
        });
    });

    // Without a partner the figure comes out of this portal again.
    qe::Ref<Portal> out(target ? target : this);
    const qe::Vec3 outAt = out->transform().position();
    qe::Vec3 p = t.position();
    // Takes the travelling depth, one below the exit's z, before the tween starts, so the slide
    // changes only x and y.
    t.SetPosition({p.x, p.y, outAt.z - 1});
    const qe::Vec3 mouth = transform().position();
    qe::Tweens::Move(t, {mouth.x, mouth.y, outAt.z - 1}, kMove)->OnComplete([who, out] {
        CharacterBase* f = who.Get();
        Portal* o = out.Get();
        if (!f || !o) return;
        const qe::Vec3 at = o->transform().position();
        f->transform().SetPosition({at.x, at.y, at.z - Traveller::DepthOffset(*f)});
    });
}

void Portal::OnTriggerExit2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag(Keysave::player) && !setBit) setBit = true;
}

}  // namespace quillo
