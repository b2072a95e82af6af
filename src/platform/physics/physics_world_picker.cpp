#include "platform/physics/physics_world_picker.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/world_renderer.hpp"

namespace qe {

namespace {
// The top-most renderer that draws go: its own or one of its children's (a
// pin's pictures hang below its body), children that are pick targets of
// their own left out.
const WorldRenderer* TopOf(GameObject& go, const WorldRenderer* best) {
    for (auto* r : go.GetComponents<WorldRenderer>())
        if (r->isActiveAndEnabled() && (!best || DrawsBefore(best->Key(), r->Key()))) best = r;
    for (Transform* child : go.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.activeInHierarchy() && !c.GetComponent<Collider2D>()) best = TopOf(c, best);
    }
    return best;
}

// Else the nearest drawn ancestor's (a collider child of a drawn figure).
const WorldRenderer* DrawnBy(GameObject& go) {
    if (const WorldRenderer* r = TopOf(go, nullptr)) return r;
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<WorldRenderer>(); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}
}  // namespace

GameObject* PhysicsWorldPicker::PickAt(Vec2 worldPoint) {
    GameObject* best = nullptr;
    const WorldRenderer* bestRenderer = nullptr;
    for (Collider2D* c : Physics2D::OverlapPointAll(worldPoint)) {
        GameObject& go = c->gameObject();
        const WorldRenderer* r = DrawnBy(go);
        bool better = !best || (r && !bestRenderer) ||
                      (r && bestRenderer && DrawsBefore(bestRenderer->Key(), r->Key()));
        if (better) {
            best = &go;
            bestRenderer = r;
        }
    }
    return best;
}

}  // namespace qe
