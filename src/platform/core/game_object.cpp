/*
 * Keeps an object's own flags and answers questions about it, while anything with effects beyond
 * the object is handed to the World singleton: creation, attaching, destruction and the follow-up
 * to activity or layer changes. Setters store the new value before they tell the world, so code it
 * runs already sees it. Lookups walk the world's list or the component list in order and pass over
 * destroyed entries.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"

namespace qe {

GameObject::GameObject(std::string n) : name(std::move(n)), life_(MakeLifeToken()), transform_(*this) {}
GameObject::~GameObject() = default;

// The own flag is not enough: one inactive or destroyed ancestor makes the whole branch below it
// inactive.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_ || t->gameObject().destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    World::Get().RefreshActiveState(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    World::Get().NotifyLayerChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) { World::Get().AttachComponent(*this, std::move(c)); }

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    auto& reg = TypeRegistry::Get();
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        const Component& comp = *c;
        if (const TypeInfo* info = reg.Find(typeid(comp)); info && info->IsA(typeName)) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    // For "A/B/C" the root must be named "A", and "B/C" is searched below it. When that fails the
    // scan goes on, so a second root named "A" can still match.
    size_t slash = name.find('/');
    for (auto& go : World::Get().objects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (go->name == name) return go.get();
        } else if (!go->transform().parent() && go->name == name.substr(0, slash)) {
            if (Transform* t = go->transform().Find(name.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : World::Get().objects())
        if (!go->IsDestroyed() && go->activeInHierarchy() && go->tag == tag) out.push_back(go.get());
    return out;
}

void Destroy(GameObject* obj, float delay) { World::Get().QueueDestroy(obj, delay); }
void Destroy(Component* c, float delay) { World::Get().QueueDestroy(c, delay); }
void DontDestroyOnLoad(GameObject* obj) { World::Get().KeepAcrossLoads(obj); }

}  // namespace qe
