#include "platform/physics/physics_world_picker.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/world_renderer.hpp"

namespace qe {

namespace {
const WorldRenderer* DrawnBy(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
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
