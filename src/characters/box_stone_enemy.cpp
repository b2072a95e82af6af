/*
 * Keeps a monster's target list in step with the figures inside a trigger area. Each figure has a
 * contact count in `inside_`, because its colliders enter and leave one by one. The first living
 * contact adds the figure to the list, and the last exit takes it out.
 */
#include "characters/box_stone_enemy.hpp"

#include <algorithm>

#include "characters/character_base.hpp"
#include "characters/stone_enemy.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void BoxStoneEnemy::Describe(qe::Describer<BoxStoneEnemy>& d) {
    d.Field("StoneEnemy", &BoxStoneEnemy::StoneEnemy);
}
QE_REGISTER_COMPONENT(BoxStoneEnemy, "BoxStoneEnemy");

void BoxStoneEnemy::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase* c = EnemyBase::CharacterOf(other);
    if (!c) return;
    qe::GameObject* figure = &c->gameObject();
    // Drops entries whose figure is gone, since those may never get a matching exit.
    std::erase_if(inside_, [](const Inside& i) { return !i.figure; });
    auto it =
        std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.figure == figure; });
    if (it == inside_.end()) it = inside_.insert(inside_.end(), Inside{qe::Ref<qe::GameObject>(figure), 0});
    ++it->contacts;
    quillo::StoneEnemy* monster = StoneEnemy.Get();
    // Contacts are counted before this check, so the exits still balance for a dead figure or an
    // unset monster.
    if (!monster || !c->Alive) return;
    auto& list = monster->LstTargetPlayer;
    if (std::none_of(list.begin(), list.end(), [&](const qe::Ref<qe::GameObject>& r) { return r == figure; }))
        list.emplace_back(figure);
}

void BoxStoneEnemy::OnTriggerExit2D(qe::Collider2D& other) {
    CharacterBase* c = EnemyBase::CharacterOf(other);
    if (!c) return;
    qe::GameObject* figure = &c->gameObject();
    auto it =
        std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.figure == figure; });
    // A figure with two colliders counts 1, then 2. The first exit leaves 1 and returns here; the
    // second reaches 0 and goes on to the removal. An exit with no recorded entry also goes on, so
    // the target list is still cleaned.
    if (it != inside_.end() && --it->contacts > 0) return;
    if (it != inside_.end()) inside_.erase(it);
    if (quillo::StoneEnemy* monster = StoneEnemy.Get())
        std::erase_if(monster->LstTargetPlayer,
                      [&](const qe::Ref<qe::GameObject>& r) { return !r || r == figure; });
}

}  // namespace quillo
