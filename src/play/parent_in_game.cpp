/*
 * Gathers objects under its own transform and destroys them together in Clear, which first moves
 * the wired pouring objects to another layer. The first instance to wake is the shared one until
 * it is destroyed.
 */
#include "play/parent_in_game.hpp"

#include "platform/core/world.hpp"

namespace quillo {

ParentInGame* ParentInGame::Instance = nullptr;

void ParentInGame::Describe(qe::Describer<ParentInGame>& d) {
    d.Field("trash", &ParentInGame::trash)
        .Field("trash_WaterSpawn", &ParentInGame::trash_WaterSpawn)
        .Op("Clear", &ParentInGame::Clear);
}
QE_REGISTER_COMPONENT(ParentInGame, "ParentInGame");

void ParentInGame::Awake() {
    if (!Instance) Instance = this;
}
void ParentInGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ParentInGame::setParent(qe::GameObject* obj) {
    if (!obj) return;
    obj->transform().SetParent(&transform());
    trash.emplace_back(obj);
}

void ParentInGame::Clear() {
    constexpr int kPulledPinLayer = 14;
    // This list is wired in the scene, not filled by setParent, so it is kept while trash is
    // emptied below.
    for (auto& w : trash_WaterSpawn)
        if (qe::GameObject* go = w.Get()) go->SetLayer(kPulledPinLayer);
    for (auto& t : trash)
        if (qe::GameObject* go = t.Get()) qe::Destroy(go);
    trash.clear();
}

}  // namespace quillo
