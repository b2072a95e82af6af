/*
 * Counts trigger entries and exits for each figure, so that one with several colliders is listed
 * once. An entry either raises the count in contacts_ or adds the figure to both contacts_ and
 * player; the last exit takes it out of both. The two lists have to change together, since player
 * carries no counts of its own.
 */
#include "elements/check_spring.hpp"

#include <algorithm>

#include "characters/character_base.hpp"
#include "elements/traveller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void checkSpring::Describe(qe::Describer<checkSpring>&) {}
QE_REGISTER_COMPONENT(checkSpring, "checkSpring");

namespace {
bool Rides(const qe::GameObject& go) {
    return go.CompareTag(Keysave::player) || go.CompareTag(Keysave::umbru);
}
}  // namespace

void checkSpring::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Rides(other.gameObject())) return;
    CharacterBase* figure = Traveller::FigureOf(other);
    if (!figure) return;
    // References that have gone empty are dropped before the search, so a destroyed figure leaves
    // both lists at the next new entry at the latest.
    std::erase_if(contacts_, [](const Contact& c) { return !c.figure; });
    std::erase_if(player, [](const qe::Ref<CharacterBase>& r) { return !r; });
    auto it = std::find_if(contacts_.begin(), contacts_.end(),
                           [&](const Contact& c) { return c.figure == figure; });
    if (it != contacts_.end()) {
        ++it->colliders;
        return;
    }
    contacts_.push_back({qe::Ref<CharacterBase>(figure), 1});
    player.emplace_back(figure);
}

void checkSpring::OnTriggerExit2D(qe::Collider2D& other) {
    if (!Rides(other.gameObject())) return;
    CharacterBase* figure = Traveller::FigureOf(other);
    auto it = std::find_if(contacts_.begin(), contacts_.end(),
                           [&](const Contact& c) { return c.figure == figure; });
    // With two colliders inside, the first exit lowers the count from 2 to 1 and returns; the
    // second reaches 0 and removes the figure.
    if (it == contacts_.end() || --it->colliders > 0) return;
    contacts_.erase(it);
    std::erase_if(player, [&](const qe::Ref<CharacterBase>& r) { return !r || r == figure; });
}

}  // namespace quillo
