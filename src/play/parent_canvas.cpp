/*
 * Takes objects over by moving them under its own transform and remembers them, so that Clear can
 * destroy the whole batch at once.
 */
#include "play/parent_canvas.hpp"

#include "platform/core/world.hpp"

namespace quillo {

ParentCanvas* ParentCanvas::Instance = nullptr;

void ParentCanvas::Describe(qe::Describer<ParentCanvas>& d) {
    d.Field("trash", &ParentCanvas::trash).Op("Clear", &ParentCanvas::Clear);
}
QE_REGISTER_COMPONENT(ParentCanvas, "ParentCanvas");

void ParentCanvas::Awake() {
    if (!Instance) Instance = this;
}
void ParentCanvas::OnDestroy() {
    // Only the registered instance withdraws itself; a duplicate going away leaves the first in
    // place.
    if (Instance == this) Instance = nullptr;
}

void ParentCanvas::setParent(qe::GameObject* obj) {
    if (!obj) return;
    obj->transform().SetParent(&transform());
    trash.emplace_back(obj);
}

void ParentCanvas::Clear() {
    // Objects destroyed elsewhere in the meantime resolve to null and are skipped.
    for (auto& t : trash)
        if (qe::GameObject* go = t.Get()) qe::Destroy(go);
    trash.clear();
}

}  // namespace quillo
