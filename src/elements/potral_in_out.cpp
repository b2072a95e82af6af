/*
 * Carries a living player through a pipe that works once. The figure shrinks while it is drawn in,
 * grows back, then steps out along the pipe's right axis, and only then does Traveller::End run.
 * The type decides where the figure is drawn to and whether it is switched off on the way.
 */
#include "elements/potral_in_out.hpp"

#include "characters/character_base.hpp"
#include "elements/traveller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/tween/tweens.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void Potral_InOut::Describe(qe::Describer<Potral_InOut>& d) {
    d.Field("type", &Potral_InOut::type).Field("Alive", &Potral_InOut::Alive);
}
QE_REGISTER_COMPONENT(Potral_InOut, "Potral_InOut");

void Potral_InOut::Start() {
    // Arms the pipe whatever value Describe gave Alive.
    Alive = true;
}

void Potral_InOut::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive) return;
    // Whatever touches the pipe first spends it: a droplet or a stone too.
    Alive = false;
    if (!other.gameObject().CompareTag(Keysave::player)) return;
    CharacterBase* figure = Traveller::FigureOf(other);
    if (!figure || !figure->Alive) return;
    Traveller::Begin(*figure);
    // The tweens below must keep running while the object is inactive, since the end of the
    // growing step is what switches it on again.
    if (type == pipeType::In) figure->gameObject().SetActive(false);

    qe::Transform& t = figure->transform();
    const float s = t.localScale().x;
    // A figure that gravity has turned over travels and comes out turned over.
    const float sy = t.localScale().y < 0 ? -s : s;
    // Position and axis are copied now, so the later steps do not need the pipe to exist still.
    const qe::Vec3 pipe = transform().position();
    const qe::Vec2 right = transform().right();
    qe::Ref<CharacterBase> who(figure);
    qe::Tweens::Scale(t, {s / 5, sy / 5, s / 5}, kShrink)->OnComplete([who, s, sy, pipe, right] {
        CharacterBase* f = who.Get();
        if (!f) return;
        qe::Tweens::Scale(f->transform(), {s, sy, s}, kShrink)->OnComplete([who, pipe, right] {
            CharacterBase* g = who.Get();
            if (!g) return;
            g->gameObject().SetActive(true);
            // Read after the draw-in has set the final depth, so stepping out keeps it.
            const float z = g->transform().position().z;
            const qe::Vec3 out{pipe.x + right.x * kStepOutDistance, pipe.y + right.y * kStepOutDistance, z};
            qe::Tweens::Move(g->transform(), out, kStepOut)->OnComplete([who] {
                if (CharacterBase* h = who.Get()) Traveller::End(*h);
            });
        });
    });

    qe::Vec3 p = t.position();
    t.SetPosition({p.x, p.y, pipe.z - 1});
    // A pipe that is not In draws the figure to one unit behind itself: at (3, 0) facing (1, 0),
    // the mouth is (2, 0). The completion below then puts the figure on the pipe at (3, 0).
    const qe::Vec3 mouth = type == pipeType::In ? pipe : qe::Vec3{pipe.x - right.x, pipe.y - right.y, pipe.z};
    qe::Tweens::Move(t, {mouth.x, mouth.y, pipe.z - 1}, kDrawIn)->OnComplete([who, pipe] {
        if (CharacterBase* f = who.Get())
            f->transform().SetPosition({pipe.x, pipe.y, pipe.z - Traveller::DepthOffset(*f)});
    });
}

}  // namespace quillo
