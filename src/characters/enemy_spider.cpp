/*
 * Gives the spiders their common shown and hidden states and decides what a touch does to them.
 * Derived spiders pass trigger contacts to Struck and act on the figure it returns, while SetShown
 * controls whether figures are accepted at all. A pointer press is forwarded to OnMouseDown, which
 * derived spiders override.
 */
#include "characters/enemy_spider.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void EnemySpider::Describe(qe::Describer<EnemySpider>& d) {
    d.Base("EnemyBase")
        .Field("startAnim", &EnemySpider::startAnim)
        .Field("idle", &EnemySpider::idle)
        .Field("die", &EnemySpider::die)
        .Field("hide", &EnemySpider::hide)
        .Field("attack", &EnemySpider::attack)
        .Field("setTouch", &EnemySpider::setTouch)
        .Field("collider", &EnemySpider::collider)
        .Op("OnMouseDown", &EnemySpider::OnMouseDown);
}
QE_REGISTER_COMPONENT(EnemySpider, "EnemySpider");

void EnemySpider::Awake() {
    EnemyBase::Awake();
    setTouch = false;
    // A collider that is already assigned is kept; the lookup only fills an empty reference.
    if (!collider) collider.Reset(gameObject().GetComponent<qe::Collider2D>());
}

void EnemySpider::OnEnable() {
    RegisterComplete();
}

void EnemySpider::OnPointerDown(qe::PointerEventData&) {
    OnMouseDown();
}

void EnemySpider::SetShown(bool shown) {
    setTouch = !shown;
    if (qe::Collider2D* c = collider.Get()) c->SetEnabled(shown);
}

void EnemySpider::ShowSkeleton(bool on) {
    if (qe::SkeletonAnimation* s = sa.Get()) s->gameObject().SetActive(on);
}

CharacterBase* EnemySpider::Struck(qe::Collider2D& other) {
    if (!Alive) return nullptr;
    // Tested before setTouch, so a lava contact also kills a spider marked busy.
    if (other.gameObject().tag == Keysave::lava) {
        PlayAnim(die, false);
        // With Alive false, later contacts return null here.
        Alive = false;
        return nullptr;
    }
    if (setTouch) return nullptr;
    CharacterBase* c = LiveCharacter(other);
    if (c) Character.Reset(c);
    return c;
}

}  // namespace quillo
